#include "golden/workflow_settings.hpp"

#include <array>
#include <string>
#include <string_view>

#include "runner/cli/settings.hpp"

namespace golden {
namespace {
constexpr std::array<std::string_view, 2> kUnusedValues = {"warn", "fail"};
}  // namespace

base::Result<WorkflowSettings, runner::RunFailure> read_workflow_settings() {
  namespace env = runner::settings;
  using Stop = base::Failed<runner::RunFailure>;
  WorkflowSettings read;
  auto bless = env::on_off(kBless);
  if (!bless) return Stop{bless.error()};
  read.bless = bless.value();
  auto diff = env::on_off(kDiff);
  if (!diff) return Stop{diff.error()};
  read.diff = diff.value();
  auto timeout = env::positive_seconds(kToolTimeout);
  if (!timeout) return Stop{timeout.error()};
  read.tool_timeout = timeout.value();
  auto actual_dir = env::path(kActualDir, "a folder path");
  if (!actual_dir) return Stop{actual_dir.error()};
  read.actual_dir = actual_dir.value();
  auto unused = env::one_of(kUnusedGoldens, kUnusedValues);
  if (!unused) return Stop{unused.error()};
  if (unused.value()) read.unused = *unused.value() == "warn" ? UnusedGoldens::Warn : UnusedGoldens::Fail;
  auto review = env::on_off(kReview);
  if (!review) return Stop{review.error()};
  read.review = review.value();
  if (read.review && read.bless) {
    return Stop{runner::RunnerStop(std::string(kReview) + " and " + kBless +
                                   " cannot both be on: bless writes every differing golden file without asking")};
  }
  return read;
}

}  // namespace golden
