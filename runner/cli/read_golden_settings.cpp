/*
 * Gathers the golden settings one after another and returns at the first bad one, so the caller
 * gets either a complete set or a single error.
 */
#include "runner/cli/read_golden_settings.hpp"

#include "runner/cli/settings.hpp"

namespace runner {

base::Result<GoldenSettings, RunnerStop> read_golden_settings() {
  auto bless = settings::on_off(settings::kBless);
  if (!bless) return bless.error();
  auto diff = settings::on_off(settings::kDiff);
  if (!diff) return diff.error();
  auto timeout = settings::tool_timeout();
  if (!timeout) return timeout.error();
  return GoldenSettings{bless.value(), diff.value(), timeout.value()};
}

}  // namespace runner
