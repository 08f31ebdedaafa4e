#pragma once
// The environment the project's tests run the suites in: none of the
// settings that change what the runner, the golden suite or the synthetic
// suite does, whatever the shell that started the tests holds. A test sets
// what it tests on top.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

inline constexpr std::array kSuiteSettings = {
    "JUX_BINARY",         "JUX_TEST_UNSTABLE",        "JUX_TEST_NOCAPTURE",     "JUX_TEST_SHUFFLE",
    "JUX_TEST_SHUFFLE_SEED", "JUX_TEST_THREADS",      "JUX_TEST_TIME_UNIT",     "JUX_TEST_TIME_INTEGRATION",
    "JUX_TEST_TIME_DOCTEST", "JUX_BACKTRACE",         "JUX_MIN_STACK",          "JUX_BLESS",
    "JUX_DIFF",           "JUX_TOOL_TIMEOUT",         "TEST_TOTAL_SHARDS",      "TEST_SHARD_INDEX",
    "TEST_SHARD_STATUS_FILE", "XML_OUTPUT_FILE", "JUX_ACTUAL_DIR", "JUX_UNUSED_GOLDENS", "JUX_REVIEW",
    "JUX_TEST_RETRIES", "JUX_TEST_JUNIT_FORM",
    // The synthetic suite's table.
    "SYNTH_PLAN", "SYNTH_TESTS", "SYNTH_SEED"};

// Removes every one of them from this process's environment.
void clear_suite_settings();

// Environment changes: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// This process's environment without the settings, then `changes`, as
// NAME=VALUE entries for a child process.
std::vector<std::string> hermetic_environment(const EnvChanges& changes);

}  // namespace test_support
