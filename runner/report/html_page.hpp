#pragma once
// The HTML page of a run: one HTML5 document that holds all it needs (its
// style inline; no script, nothing fetched), so that it opens alike from a
// CI artefact store and from a local disk. A header with the suite, the
// result, the counts, the time and what the suite says of the run; a table
// of the tests; a section for each test with failed tries; the suite's lines
// after the summary.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runner/core/attachments.hpp"
#include "runner/core/events.hpp"
#include "runner/core/options.hpp"
#include "runner/core/run_hooks.hpp"

namespace runner {

// A failed try of a test.
struct HtmlTry {
  TestOutcome::Kind kind = TestOutcome::Kind::Failed;
  std::string message;  // FailedWithMessage only
  KeptText output;      // what the try printed: its abort report, for a failed body
  Attachments attachments;
};

struct HtmlTest {
  std::string name;
  // False for a test that was still running when the run ended.
  bool finished = true;
  TestOutcome::Kind kind = TestOutcome::Kind::Passed;
  std::string message;  // FailedWithMessage only
  std::optional<std::string> ignore_message;
  std::size_t tries = 1;  // tries made
  std::size_t tries_allowed = 1;
  std::chrono::nanoseconds time{};
  std::vector<std::string> labels;
  // Every failed try, oldest first: the earlier ones, and the last when the
  // test failed.
  std::vector<HtmlTry> failed_tries;
};

struct HtmlRun {
  std::string suite;  // the program's name
  std::vector<RunFact> facts;
  std::optional<Shard> shard;
  std::optional<std::uint64_t> shuffle_seed;
  std::chrono::system_clock::time_point started;
  std::size_t planned = 0;  // tests the run was to run
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t ignored = 0;
  std::size_t filtered_out = 0;
  std::chrono::nanoseconds run_time{};
  bool captured = true;  // whether the tests' output was captured
  // The finished tests in the order the report gave them, then those still
  // running.
  std::vector<HtmlTest> tests;
  bool interrupted = false;
  // How the run ended, when it ended early: one line, or empty.
  std::string ending;
  // The suite's lines after the summary.
  std::string after_summary;
};

// The whole document.
std::string html_page(const HtmlRun& run);

}  // namespace runner
