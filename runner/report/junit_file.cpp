/*
 * Collects a run's results in memory and writes them to a file as one JUnit document when the run
 * finishes. The factory fills the suite's fixed facts from the options and the host, run_start
 * adds the start time and shuffle seed, and each test_result appends a case. run_finish then
 * renders the suite, the cases and the tally's totals together, so it must come last. Errors from
 * the early check and from the final write both pass through one helper that adds the path.
 */
#include "runner/report/junit_file.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/output_path.hpp"
#include "platform/this_process/host_name.hpp"
#include "runner/report/junit_file_document.hpp"
#include "runner/report/program_name.hpp"

namespace runner {
namespace {

// The kind is read before `err` is moved into the PathError, so the wrapped error keeps the kind
// of its cause.
platform::IoError at(const std::filesystem::path& path, platform::IoError err) {
  const auto kind = err.kind();
  return platform::IoError::wrapped(kind, std::make_shared<platform::PathError>(path, std::move(err)));
}

class JunitFile final : public ReportWriter {
 public:
  JunitFile(std::filesystem::path path, JunitSuite suite) : path_(std::move(path)), suite_(std::move(suite)) {}

  platform::Status run_start(std::size_t, std::optional<std::uint64_t> shuffle_seed) override {
    suite_.started = std::chrono::system_clock::now();
    suite_.shuffle_seed = shuffle_seed;
    return {};
  }
  platform::Status test_start(const TestEntry&) override { return {}; }
  platform::Status slow_test(const TestEntry&) override { return {}; }
  platform::Status test_result(const TestEntry& entry, const TestOutcome& outcome,
                               std::optional<std::chrono::nanoseconds>, std::string_view captured,
                               const RunTally&) override {
    std::optional<std::string> reason;
    if (entry.ignore_message) reason = std::string(*entry.ignore_message);
    // Name, reason and output are copied, because the document is built only in run_finish, long
    // after these views were passed in.
    cases_.push_back({std::string(entry.name), entry.kind, std::move(reason), outcome, std::string(captured)});
    return {};
  }
  platform::Result<bool> run_finish(RunTally& tally) override {
    const JunitTotals totals{tally.total, tally.failed,
                             tally.run_time.value_or(std::chrono::nanoseconds::zero()), tally.show_output};
    const std::string document = junit_file_document(suite_, cases_, totals);
    cases_.clear();
    // A failed write is returned as an error even when the tests passed; failed tests alone give a
    // plain false.
    if (auto status = platform::write_output_path(path_, document); !status) return at(path_, status.error());
    return tally.failed == 0;
  }

 private:
  std::filesystem::path path_;
  JunitSuite suite_;
  std::vector<JunitCase> cases_;
};

}  // namespace

platform::Status check_junit_file(const std::filesystem::path& path) {
  if (auto status = platform::check_output_path(path); !status) return at(path, status.error());
  return {};
}

std::unique_ptr<ReportWriter> make_junit_file_writer(const RunOptions& options, std::size_t retries) {
  JunitSuite suite;
  suite.program = program_name();
  suite.shard = options.shard.value_or(Shard{});
  // The Ant schema's word for a host that cannot be named.
  suite.host = platform::host_name().value_or("localhost");
  suite.retries = retries;
  suite.form = options.junit_form;
  // Dereferences `junit_file`, so call this only when the option is set.
  return std::make_unique<JunitFile>(*options.junit_file, std::move(suite));
}

}  // namespace runner
