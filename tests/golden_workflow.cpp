/*
 * Ties the golden workflow to a test run: settings and the actual-output folder before it, review
 * and the unused-goldens note after it.
 */
#include "tests/golden_workflow.hpp"

#include "tests/actual_outputs.hpp"
#include "tests/review.hpp"
#include "tests/unused_goldens.hpp"
#include "tests/workflow_settings.hpp"

namespace golden {

runner::RunHooks golden_workflow_hooks() {
  runner::RunHooks hooks;
  hooks.before_run = []() -> runner::RunStatus {
    // A bad setting ends the hook before the folder is prepared.
    if (auto read = read_workflow_settings(); !read) return read;
    return prepare_actual_dir();
  };
  hooks.after_run = [](const runner::RunEnd& run) {
    const runner::RunEndNote review = review_after_run(run);
    runner::RunEndNote note = unused_goldens_note(run);
    if (run.human_report) note.lines = actual_dir_line() + note.lines;
    // Prepending last puts the review's lines above the folder line.
    note.lines = review.lines + note.lines;
    return note;
  };
  return hooks;
}

}  // namespace golden
