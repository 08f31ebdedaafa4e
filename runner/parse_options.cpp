// Placeholder: free arguments become filters; replaced by the full parser.
#include "runner/options.hpp"

namespace runner {
// Takes an exact "--list" as the option and keeps the other arguments, in order, as filters.
// args[0] is skipped, and an empty span gives the default options.
ParseOutcome parse_run_options(std::span<const std::string> args) {
  RunOptions options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--list") options.list = true;
    else options.filters.push_back(args[i]);
  }
  return options;
}
std::size_t effective_thread_count(const RunOptions& options) { return options.thread_count.value_or(2); }
bool color_in_effect(const RunOptions&) { return false; }
TimeLimits limits_for(const TimingOptions& timing, TestKind kind) {
  switch (kind) {
    case TestKind::Unit: return timing.unit;
    case TestKind::Integration: return timing.integration;
    case TestKind::Doc: return timing.documentation;
    case TestKind::Unknown: break;
  }
  // Reached for Unknown: 60 and 120 seconds, whatever `timing` holds.
  return {std::chrono::seconds(60), std::chrono::seconds(120)};
}
}  // namespace runner
