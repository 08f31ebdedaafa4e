#include "runner/core/golden_settings.hpp"

#include "runner/failure/abort_report.hpp"
#include "runner/cli/settings.hpp"

namespace runner {
namespace {
// Written on the main thread before the first worker starts, read-only after.
GoldenSettings g_settings;
}  // namespace

GoldenSettings read_golden_settings() {
  auto bless = settings::on_off(settings::kBless);
  if (!bless) stop_runner(bless.error());
  auto diff = settings::on_off(settings::kDiff);
  if (!diff) stop_runner(diff.error());
  auto timeout = settings::tool_timeout();
  if (!timeout) stop_runner(timeout.error());
  return {bless.value(), diff.value(), timeout.value()};
}

const GoldenSettings& golden_settings() { return g_settings; }
void set_golden_settings(const GoldenSettings& settings) { g_settings = settings; }

}  // namespace runner
