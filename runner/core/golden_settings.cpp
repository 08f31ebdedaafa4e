#include "runner/core/golden_settings.hpp"


namespace runner {
namespace {
// Written on the main thread before the first worker starts, read-only after.
GoldenSettings g_settings;
}  // namespace

const GoldenSettings& golden_settings() { return g_settings; }
void set_golden_settings(const GoldenSettings& settings) { g_settings = settings; }

}  // namespace runner
