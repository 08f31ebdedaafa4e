#pragma once
// The JUnit document of the JUnit file, for dashboards and CI engines: every
// selected test a testcase (an ignored one skipped, with its reason), each
// failure with its first line as its message and its reports as its text,
// every test's real time, and a suite that names the program, its shard, the
// host and the start of the run.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "runner/core/events.hpp"
#include "runner/core/options.hpp"
#include "runner/core/test_entry.hpp"

namespace runner {

// What the document says of the run beside its tests.
struct JunitSuite {
  std::string program;  // the executable's name, without folder or extension
  Shard shard;
  std::string host;
  std::chrono::system_clock::time_point started;
  std::optional<std::uint64_t> shuffle_seed;
  std::size_t retries = 0;
  JunitForm form = JunitForm::Strict;
};

struct JunitCase {
  std::string name;
  TestKind kind = TestKind::Integration;
  std::optional<std::string> ignore_message;
  TestOutcome outcome;
  std::string captured;
};

struct JunitTotals {
  std::size_t tests = 0;
  std::size_t failed = 0;
  std::chrono::nanoseconds time{};
  bool show_output = false;
};

// The whole document, declaration and last line feed included.
std::string junit_file_document(const JunitSuite& suite, std::span<const JunitCase> cases, const JunitTotals& totals);

// "2024-05-01T12:34:56": the time in UTC, to the second, without a zone
// (the form the Ant schema's timestamp takes).
std::string utc_timestamp(std::chrono::system_clock::time_point when);

// The first line of a failure's message: the line after the abort report's
// "thread '...' (...) panicked at ...:" line in the captured output, or
// nothing when the output holds no abort report.
std::optional<std::string> abort_report_headline(std::string_view captured);

}  // namespace runner
