/*
 * Maps a test's kind to its time limits; without a default case, compilers can warn when a new
 * kind is left unhandled.
 */
#include "runner/core/options.hpp"

namespace runner {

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
