#pragma once
// The HTML page of a run written to a file (JUX_HTML_REPORT), beside
// whatever report the console shows (html_page.hpp). The page goes in place
// once the run is over and the suite has added its lines after the summary;
// an interruption writes the page too, saying so. As with the JUnit file, a
// regular file appears whole or not at all, a link's target takes its place
// and the link stays, and a device, FIFO or socket is written into.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors/io_error.hpp"
#include "runner/core/options.hpp"
#include "runner/core/run_hooks.hpp"
#include "runner/report/html_page.hpp"
#include "runner/report/report_writer.hpp"

namespace runner {

// Whether the page's file can be written now; errors name the path.
platform::Status check_html_report(const std::filesystem::path& path);

class HtmlReport {
 public:
  HtmlReport(std::filesystem::path path, const RunOptions& options);
  HtmlReport(const HtmlReport&) = delete;
  HtmlReport& operator=(const HtmlReport&) = delete;

  // The report writer that collects the run for the page, fed on the run's
  // main thread; this object must outlive it.
  std::unique_ptr<ReportWriter> collector();
  // What the suite says of the run, and the count of tests that the
  // selection left out (never reported to a writer).
  void set_facts(std::vector<RunFact> facts);
  void note_filtered_out(std::size_t count);

  // The page of a run that ended by itself (also by --fail-fast), with the
  // suite's lines after the summary.
  platform::Status write(const RunTally& tally, std::string_view after_summary);
  // The page of an interrupted run, on the interruption's thread: the tests
  // reported so far and those still running, and how many had not finished.
  // Nothing when the page was written already. True when it was written.
  bool write_interrupted(std::size_t planned, std::size_t finished);

  const std::filesystem::path& path() const { return path_; }

  // The collector's operations, under the lock.
  void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed);
  void test_started(const TestEntry& entry);
  void test_finished(const TestEntry& entry, const TestOutcome& outcome, std::string_view captured);

 private:
  // The run as the page shows it, the tests still running last.
  std::string render();

  const std::filesystem::path path_;
  const bool fail_fast_;
  // Guards what follows: the main thread, and an interruption. Never held
  // across a write or a wait, so that an interruption always gets it soon.
  std::mutex mutex_;
  HtmlRun run_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::vector<std::string> running_;  // in the order they started
  bool written_ = false;
};

}  // namespace runner
