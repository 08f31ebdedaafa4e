/*
 * Gathers a run's events into one HtmlRun and writes it as a page at the end. The Collector passes
 * each event on to the HtmlReport, which keeps the finished tests, the names still running and the
 * counts under mutex_. Either write, after a run that came to its end, or write_interrupted, after
 * one cut short, completes the data, renders it under the lock and writes the file outside it.
 * run_.interrupted and written_ tell each of the two what the other has done.
 */
#include "runner/report/html_report.hpp"

#include <algorithm>
#include <utility>

#include "platform/files/output_path.hpp"
#include "runner/execution/interruption.hpp"
#include "runner/failure/attach.hpp"
#include "runner/report/program_name.hpp"

namespace runner {
namespace {

using Kind = TestOutcome::Kind;

platform::IoError at(const std::filesystem::path& path, platform::IoError err) {
  // Read before err is moved from; inside the call below, the order in which the arguments are
  // evaluated would not be fixed.
  const auto kind = err.kind();
  return platform::IoError::wrapped(kind, std::make_shared<platform::PathError>(path, std::move(err)));
}

HtmlTry failed_try(Kind kind, std::string message, std::string_view captured, Attachments attachments) {
  return {kind, std::move(message), keep_text(captured, kKeptOutputBytes), std::move(attachments)};
}

// Its methods report success whatever happens, since they just store data; file errors first show
// up in HtmlReport::write.
class Collector final : public ReportWriter {
 public:
  explicit Collector(HtmlReport& report) : report_(report) {}

  platform::Status run_start(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
    report_.run_started(test_count, shuffle_seed);
    return {};
  }
  platform::Status test_start(const TestEntry& entry) override {
    report_.test_started(entry);
    return {};
  }
  platform::Status slow_test(const TestEntry&) override { return {}; }
  platform::Status test_result(const TestEntry& entry, const TestOutcome& outcome,
                               std::optional<std::chrono::nanoseconds>, std::string_view captured,
                               const RunTally&) override {
    report_.test_finished(entry, outcome, captured);
    return {};
  }
  // The page is written once the suite's lines are known (HtmlReport::write).
  platform::Result<bool> run_finish(RunTally& tally) override { return tally.failed == 0; }

 private:
  // Not owned: the HtmlReport has to outlive each writer that collector() hands out.
  HtmlReport& report_;
};

// Removes all line feeds at the end but none within, since the page sets the ending as a single
// paragraph.
std::string without_line_feed(std::string line) {
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

}  // namespace

platform::Status check_html_report(const std::filesystem::path& path) {
  if (auto status = platform::check_output_path(path); !status) return at(path, status.error());
  return {};
}

HtmlReport::HtmlReport(std::filesystem::path path, const RunOptions& options)
    : path_(std::move(path)), fail_fast_(options.fail_fast) {
  run_.suite = program_name();
  run_.shard = options.shard;
  run_.captured = !options.no_capture;
  // Provisional: run_started sets it again, but a page rendered before that still has a start
  // time.
  run_.started = std::chrono::system_clock::now();
}

std::unique_ptr<ReportWriter> HtmlReport::collector() { return std::make_unique<Collector>(*this); }

void HtmlReport::set_facts(std::vector<RunFact> facts) {
  std::lock_guard lock(mutex_);
  run_.facts = std::move(facts);
}

void HtmlReport::note_filtered_out(std::size_t count) {
  std::lock_guard lock(mutex_);
  // Matters for an interrupted page; write replaces it with the tally's count.
  run_.filtered_out = count;
}

void HtmlReport::run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) {
  std::lock_guard lock(mutex_);
  run_.planned = test_count;
  run_.shuffle_seed = shuffle_seed;
  run_.started = std::chrono::system_clock::now();
  // The wall clock above is for display, this steady clock for the run time, which a change of the
  // system time must not distort.
  started_ = std::chrono::steady_clock::now();
}

void HtmlReport::test_started(const TestEntry& entry) {
  std::lock_guard lock(mutex_);
  running_.emplace_back(entry.name);
}

void HtmlReport::test_finished(const TestEntry& entry, const TestOutcome& outcome, std::string_view captured) {
  // Built before the lock is taken, so that copying long outputs does not hold up other threads or
  // an interruption.
  HtmlTest test;
  test.name = entry.name;
  test.kind = outcome.kind;
  test.message = outcome.message;
  if (entry.ignore_message) test.ignore_message = std::string(*entry.ignore_message);
  test.tries = outcome.try_number();
  test.tries_allowed = outcome.tries_allowed;
  test.time = outcome.elapsed;
  test.labels = outcome.attachments.labels;
  for (const TestOutcome::EarlierTry& earlier : outcome.earlier_tries) {
    test.failed_tries.push_back(failed_try(earlier.kind, earlier.message, earlier.captured, earlier.attachments));
  }
  // The last try goes in after the earlier ones, which keeps the order oldest first. A test that
  // fails twice and then passes ends up with two failed tries.
  if (outcome.failing()) {
    test.failed_tries.push_back(failed_try(outcome.kind, outcome.message, captured, outcome.attachments));
  }

  std::lock_guard lock(mutex_);
  // Takes out one entry, so of two running tests with the same name one stays listed; a name that
  // was not noted as running is passed over.
  if (auto it = std::find(running_.begin(), running_.end(), entry.name); it != running_.end()) running_.erase(it);
  switch (outcome.kind) {
    case Kind::Passed: ++run_.passed; break;
    case Kind::Ignored: ++run_.ignored; break;
    // Each kind but Passed and Ignored counts as failed, a time limit included. An interrupted
    // page shows these counts, while write overwrites them from the tally.
    default: ++run_.failed; break;
  }
  run_.tests.push_back(std::move(test));
}

// The caller must hold mutex_. Names still running become unfinished tests, and clearing the list
// keeps a second call from adding them again, as when an interruption comes while write is at the
// file.
std::string HtmlReport::render() {
  for (const std::string& name : running_) {
    HtmlTest test;
    test.name = name;
    test.finished = false;
    run_.tests.push_back(std::move(test));
  }
  running_.clear();
  return html_page(run_);
}

platform::Status HtmlReport::write(const RunTally& tally, std::string_view after_summary) {
  std::string page;
  {
    std::lock_guard lock(mutex_);
    // An interruption has written the page of the run that the process ends with.
    if (run_.interrupted) return {};
    run_.passed = tally.passed;
    run_.failed = tally.failed;
    run_.ignored = tally.ignored;
    run_.filtered_out = tally.filtered_out;
    run_.run_time = tally.run_time.value_or(std::chrono::steady_clock::now() - started_);
    run_.after_summary = after_summary;
    // With 10 tests in total, 3 passed and 1 failed, 4 are reported and the line says "6 of 10
    // tests were not reported".
    const std::size_t reported = tally.passed + tally.failed + tally.ignored;
    if (fail_fast_ && reported < tally.total) {
      const std::size_t left = tally.total - reported;
      run_.ending = "the run stopped at its first failure (--fail-fast): " + std::to_string(left) + " of " +
                    std::to_string(tally.total) + (tally.total == 1 ? " test was" : " tests were") + " not reported";
    }
    page = render();
  }
  // Outside the lock, so that an interruption meanwhile writes its own page,
  // whole as well, rather than wait.
  if (auto status = platform::write_output_path(path_, page); !status) return at(path_, status.error());
  // Set after the file is written, so an interruption that follows a failed write can still try to
  // leave its page.
  std::lock_guard lock(mutex_);
  written_ = true;
  return {};
}

// True means that this call wrote the page; false, that write had already done so, that an earlier
// interruption came first, or that writing failed.
bool HtmlReport::write_interrupted(std::size_t planned, std::size_t finished) {
  std::string page;
  {
    std::lock_guard lock(mutex_);
    if (written_) return false;
    run_.interrupted = true;
    run_.ending = without_line_feed(interrupted_line(planned, finished));
    run_.run_time = std::chrono::steady_clock::now() - started_;
    page = render();
    // Set before the file is written, so a second interruption returns at once; a later write
    // stops at run_.interrupted and leaves this page in place.
    written_ = true;
  }
  return platform::write_output_path(path_, page).ok();
}

}  // namespace runner
