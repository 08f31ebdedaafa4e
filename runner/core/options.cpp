// What a run derives from its options when it starts.
#include "runner/core/options.hpp"

#include "platform/cpu_count.hpp"
#include "runner/failure/abort_report.hpp"
#include "runner/cli/settings.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {

std::size_t effective_thread_count(const RunOptions& options) {
  if (options.thread_count) return *options.thread_count;
  auto setting = settings::thread_count();
  if (!setting) stop_runner(setting.error());
  if (setting.value()) return *setting.value();
  return platform::available_cpu_count().value_or(1);
}

bool color_in_effect(const RunOptions& options) {
  switch (options.color) {
    case ColorMode::Always: return true;
    case ColorMode::Never: return false;
    case ColorMode::Auto: break;
  }
  return !options.no_capture && is_terminal();
}

TimeLimits limits_for(const TimingOptions& timing, TestKind kind) {
  switch (kind) {
    case TestKind::Unit: return timing.unit;
    case TestKind::Integration: return timing.integration;
    case TestKind::Doc: return timing.documentation;
    case TestKind::Unknown: break;
  }
  return {std::chrono::seconds(60), std::chrono::seconds(120)};
}

}  // namespace runner
