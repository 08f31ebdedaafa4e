/*
 * Reads the golden workflow's settings and holds them in one global that other code sees through a
 * const reference. Values gather in a local copy that is published only after the last check, so a
 * refused read leaves the global as it was.
 */
#include "tests/workflow_settings.hpp"

#include <array>
#include <string>
#include <string_view>

#include "runner/cli/settings.hpp"
#include "runner/core/golden_settings.hpp"

namespace golden {
namespace {
// Written on the main thread before the first worker starts, read-only after.
WorkflowSettings g_settings;

constexpr std::array<std::string_view, 2> kUnusedValues = {"warn", "fail"};
}  // namespace

const WorkflowSettings& workflow_settings() { return g_settings; }

runner::RunStatus read_workflow_settings() {
  namespace settings = runner::settings;
  WorkflowSettings read;
  auto actual_dir = settings::path(settings::kActualDir, "a folder path");
  if (!actual_dir) return runner::RunFailure(actual_dir.error());
  read.actual_dir = actual_dir.value();
  auto unused = settings::one_of(settings::kUnusedGoldens, kUnusedValues);
  if (!unused) return runner::RunFailure(unused.error());
  // Without a value the default Off stays. Any accepted value but "warn" becomes Fail, so a new
  // entry in kUnusedValues needs its own case here.
  if (unused.value()) read.unused = *unused.value() == "warn" ? UnusedGoldens::Warn : UnusedGoldens::Fail;
  auto review = settings::on_off(settings::kReview);
  if (!review) return runner::RunFailure(review.error());
  read.review = review.value();
  // The runner's own golden settings must already be in place here.
  if (read.review && runner::golden_settings().bless) {
    return runner::RunFailure(runner::RunnerStop(std::string(settings::kReview) + " and " + settings::kBless +
                                                 " cannot both be on: bless writes every differing golden file "
                                                 "without asking"));
  }
  g_settings = read;
  return {};
}

}  // namespace golden
