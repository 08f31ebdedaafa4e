/*
 * Ties the golden workflow to the runner through two hooks, one before the first test and one
 * after the last.
 */
#include "golden/golden_workflow.hpp"

#include "golden/actual_outputs.hpp"
#include "golden/blessed_files.hpp"
#include "golden/review.hpp"
#include "golden/settings.hpp"
#include "golden/unused_goldens.hpp"

namespace golden {

runner::RunHooks golden_workflow_hooks() {
  runner::RunHooks hooks;
  hooks.before_run = []() -> runner::RunStatus {
    // Settings come first because prepare_actual_dir looks up its folder in them; a failure here
    // leaves the folder untouched.
    if (auto read = read_settings(); !read) return read;
    return prepare_actual_dir();
  };
  hooks.after_run = [](const runner::RunEnd& run) {
    const runner::RunEndNote review = review_after_run(run);
    runner::RunEndNote note = unused_goldens_note(run);
    if (run.human_report) note.lines = actual_dir_line() + note.lines;
    // Printed order: blessed files, review result, actual folder, unused goldens.
    note.lines = blessed_files_line(run) + review.lines + note.lines;
    return note;
  };
  return hooks;
}

}  // namespace golden
