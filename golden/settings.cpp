/*
 * Reads the suite's switches from the environment into a local copy, tests them against each
 * other, and publishes that copy in one assignment for settings() to hand out. The first value
 * that cannot be read ends the work with its error. Callers get a reference to the shared object,
 * so the read has to finish before other threads look at it.
 */
#include "golden/settings.hpp"

#include <array>
#include <string>
#include <string_view>

#include "runner/cli/settings.hpp"

namespace golden {
namespace {
// Written on the main thread before the first worker starts, read-only after.
Settings g_settings;

constexpr std::array<std::string_view, 2> kUnusedValues = {"warn", "fail"};
}  // namespace

const Settings& settings() { return g_settings; }

runner::RunStatus read_settings() {
  namespace env = runner::settings;
  Settings read;
  auto bless = env::on_off(kBless);
  if (!bless) return runner::RunFailure(bless.error());
  read.bless = bless.value();
  auto diff = env::on_off(kDiff);
  if (!diff) return runner::RunFailure(diff.error());
  read.diff = diff.value();
  auto timeout = env::positive_seconds(kToolTimeout);
  if (!timeout) return runner::RunFailure(timeout.error());
  read.tool_timeout = timeout.value();
  auto actual_dir = env::path(kActualDir, "a folder path");
  if (!actual_dir) return runner::RunFailure(actual_dir.error());
  read.actual_dir = actual_dir.value();
  auto unused = env::one_of(kUnusedGoldens, kUnusedValues);
  if (!unused) return runner::RunFailure(unused.error());
  // Without a value, Off stays. Whatever is not "warn" counts as Fail, so a word added to
  // kUnusedValues needs its own case here.
  if (unused.value()) read.unused = *unused.value() == "warn" ? UnusedGoldens::Warn : UnusedGoldens::Fail;
  auto review = env::on_off(kReview);
  if (!review) return runner::RunFailure(review.error());
  read.review = review.value();
  if (read.review && read.bless) {
    return runner::RunFailure(runner::RunnerStop(std::string(kReview) + " and " + kBless +
                                                 " cannot both be on: bless writes every differing golden file "
                                                 "without asking"));
  }
  // Reached only after every check has passed; an early return leaves the earlier settings
  // untouched.
  g_settings = read;
  return {};
}

}  // namespace golden
