#pragma once
// The parsed command line of a run.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runner/core/test_entry.hpp"

namespace runner {

enum class IgnoredMode { Include, Normal, Only };
enum class ColorMode { Auto, Always, Never };
enum class ReportFormat { Pretty, Terse, Json, Junit };
// The form of the JUnit file: one that the junit-10, junit-4 and Ant
// schemas all accept, or Maven Surefire's, which only junit-10 accepts but
// which keeps each test's output and its failed tries in the test's own
// element.
enum class JunitForm { Strict, Surefire };

struct TimeLimits {
  std::chrono::nanoseconds warn;
  std::chrono::nanoseconds critical;
};

struct TimingOptions {
  bool fail_on_critical = false;
  TimeLimits unit{std::chrono::milliseconds(50), std::chrono::milliseconds(100)};
  TimeLimits integration{std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};
  TimeLimits documentation{std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};
};

// One of `total` shards of a suite spread over machines: it takes the
// selected tests at the positions p with p % total == index.
struct Shard {
  std::size_t index = 0;
  std::size_t total = 1;
};

// The limits that apply to a test of the given kind (unknown: 60 s / 120 s).
TimeLimits limits_for(const TimingOptions& timing, TestKind kind);

struct RunOptions {
  bool list = false;
  std::vector<std::string> filters;
  bool exact = false;
  bool exclude_expected_failures = false;
  IgnoredMode ignored_mode = IgnoredMode::Normal;
  bool tests_enabled = true;
  bool benchmarks_enabled = false;
  std::optional<std::filesystem::path> log_file;
  bool no_capture = false;
  ColorMode color = ColorMode::Auto;
  ReportFormat format = ReportFormat::Pretty;
  bool shuffle = false;
  std::optional<std::uint64_t> shuffle_seed;
  std::optional<std::size_t> thread_count;
  std::vector<std::string> skip_filters;
  std::optional<TimingOptions> timing;
  bool fail_fast = false;
  bool show_output = false;
  // From the settings of the test-sharding protocol and the JUnit file that
  // CI engines ask for; none of them changes anything when absent.
  std::optional<Shard> shard;
  std::optional<std::filesystem::path> shard_status_file;
  std::optional<std::filesystem::path> junit_file;
  JunitForm junit_form = JunitForm::Strict;
  // The file of the run's HTML page, when one is asked for.
  std::optional<std::filesystem::path> html_report;
};

}  // namespace runner
