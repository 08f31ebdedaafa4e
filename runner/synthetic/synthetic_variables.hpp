#pragma once
// The variables that make the synthetic suite's table (synthetic_suite.cpp
// tells what each holds). They are the suite's, not settings of a run.

#include <array>

namespace synthetic {

inline constexpr const char* kPlan = "SYNTH_PLAN";
inline constexpr const char* kTests = "SYNTH_TESTS";
inline constexpr const char* kSeed = "SYNTH_SEED";
// For the test that crashes while a tool runs.
inline constexpr const char* kToolScript = "SYNTH_TOOL_SCRIPT";
inline constexpr const char* kToolReady = "SYNTH_TOOL_READY";

inline constexpr std::array kVariables = {kPlan, kTests, kSeed, kToolScript, kToolReady};

}  // namespace synthetic
