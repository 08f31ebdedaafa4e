/*
 * Fills one WorkflowSettings from a single snapshot, setting by setting, and returns at the first
 * that fails. The caller thus gets either a complete set or one failure, never a half-filled
 * struct.
 */
#include "golden/workflow_settings.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace golden {
namespace {
// Off has no word of its own: it is what unused_goldens makes of a successful parse that chose
// nothing.
constexpr std::pair<std::string_view, UnusedGoldens> kUnusedChoices[] = {{"warn", UnusedGoldens::Warn},
                                                                         {"fail", UnusedGoldens::Fail}};
}  // namespace

runner::Stoppable<UnusedGoldens> unused_goldens(const runner::SettingInfo& setting, const runner::EnvValue& value) {
  auto chosen = runner::env_settings::one_of<UnusedGoldens>(setting, value, kUnusedChoices);
  if (!chosen) return chosen.error();
  return chosen.value().value_or(UnusedGoldens::Off);
}

base::Result<WorkflowSettings, runner::RunFailure> read_workflow_settings(const runner::EnvSnapshot& env) {
  using Stop = base::Failed<runner::RunFailure>;
  WorkflowSettings read;
  auto bless = env.read(kBless);
  if (!bless) return Stop{bless.error()};
  read.bless = bless.value();
  auto diff = env.read(kDiff);
  if (!diff) return Stop{diff.error()};
  read.diff = diff.value();
  auto timeout = env.read(kToolTimeout);
  if (!timeout) return Stop{timeout.error()};
  read.tool_timeout = timeout.value();
  auto actual_dir = env.read(kActualDir);
  if (!actual_dir) return Stop{actual_dir.error()};
  read.actual_dir = actual_dir.value();
  auto unused = env.read(kUnusedGoldens);
  if (!unused) return Stop{unused.error()};
  read.unused = unused.value();
  auto review = env.read(kReview);
  if (!review) return Stop{review.error()};
  read.review = review.value();
  // Needs both values parsed, so a bad value in any setting is reported before this clash.
  // `JUX_BLESS=1` with `JUX_REVIEW=1` stops here; either one alone passes.
  if (read.review && read.bless) {
    return Stop{runner::RunnerStop(std::string(kReview.about.name) + " and " + std::string(kBless.about.name) +
                                   " cannot both be on: bless writes every differing golden file without asking")};
  }
  return read;
}

}  // namespace golden
