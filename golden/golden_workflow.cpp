/*
 * Ties one suite's golden run to the runner through callbacks that share run_. start_run reads the
 * settings from the environment and fills run_; the facts callback, the test bodies and end_run
 * dereference it, so none of them may come before a successful start. end_run then joins the
 * closing lines of the run in a fixed order.
 */
#include "golden/golden_workflow.hpp"

#include <vector>

#include "golden/actual_outputs.hpp"
#include "golden/blessed_files.hpp"
#include "golden/review.hpp"
#include "golden/tool_path.hpp"
#include "golden/unused_goldens.hpp"
#include "golden/workflow_settings.hpp"
#include "text/debug_form.hpp"

namespace golden {

runner::RunHooks Workflow::hooks() {
  runner::RunHooks hooks;
  hooks.settings.assign(std::begin(kWorkflowSettings), std::end(kWorkflowSettings));
  if (!suite_.tool_variable.empty()) hooks.settings.push_back(tool_setting(suite_).about);
  hooks.before_run = [this](const runner::EnvSnapshot& env) { return start_run(env); };
  hooks.facts = [this] { return std::vector<runner::RunFact>{{"tool", text::display_path(run_->tool())}}; };
  hooks.after_run = [this](const runner::RunEnd& end) { return end_run(end); };
  return hooks;
}

runner::RunStatus Workflow::start_run(const runner::EnvSnapshot& env) {
  auto settings = read_workflow_settings(env);
  // A settings error returns before run_ is filled, so the optional stays empty.
  if (!settings) return base::Failed<runner::RunFailure>{settings.error()};
  run_.emplace(suite_, std::move(settings).value(), tool_path(suite_, env));
  return prepare_actual_dir(run_->settings());
}

// After the summary of a pretty or terse report, or on standard error beside
// a JSON or JUnit one, so that every line reaches the user.
runner::RunEndNote Workflow::end_run(const runner::RunEnd& end) {
  const runner::RunEndNote review = review_after_run(*run_, end);
  runner::RunEndNote note = unused_goldens_note(*run_, end);
  // The lines are put together only after the review has asked its questions and written what was
  // accepted. Just the lines of `review` are used; whatever else the note carries comes from
  // unused_goldens_note.
  note.lines = blessed_files_line(*run_) + review.lines + actual_dir_line(*run_) + note.lines;
  return note;
}

}  // namespace golden
