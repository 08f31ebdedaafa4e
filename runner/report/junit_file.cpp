/*
 * Builds a run's JUnit document in memory and writes it to a path when the run ends. Each event is
 * forwarded to an ordinary JUnit writer whose terminal is a string buffer. After that writer's
 * run_finish has completed the document, the buffer goes to the path in one call. Nothing reaches
 * the path before then, so a run that stops early writes no document.
 */
#include "runner/report/junit_file.hpp"

#include <memory>
#include <string>
#include <utility>

#include "platform/files/output_path.hpp"
#include "runner/report/junit_report.hpp"

namespace runner {
namespace {

platform::IoError at(const std::filesystem::path& path, platform::IoError err) {
  // Read before the error is moved from: inside the call below, the order in which arguments are
  // evaluated would not guarantee that.
  const auto kind = err.kind();
  return platform::IoError::wrapped(kind, std::make_shared<platform::PathError>(path, std::move(err)));
}

// Keeps what the JUnit report writes, for the file.
class MemoryTerminal final : public Terminal {
 public:
  platform::Status write(std::string_view bytes) override {
    bytes_ += bytes;
    return {};
  }
  // The bytes are already in the string, and colours have no place in a document, so the remaining
  // calls just succeed.
  platform::Status flush() override { return {}; }
  platform::Status set_foreground(unsigned) override { return {}; }
  platform::Status reset_colours() override { return {}; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class JunitFile final : public ReportWriter {
 public:
  explicit JunitFile(std::filesystem::path path) : path_(std::move(path)) {}

  platform::Status run_start(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
    return report_->run_start(test_count, shuffle_seed);
  }
  platform::Status test_start(const TestEntry& entry) override { return report_->test_start(entry); }
  platform::Status slow_test(const TestEntry& entry) override { return report_->slow_test(entry); }
  platform::Status test_result(const TestEntry& entry, const TestOutcome& outcome,
                               std::optional<std::chrono::nanoseconds> exec_time, std::string_view captured,
                               const RunTally& tally) override {
    return report_->test_result(entry, outcome, exec_time, captured, tally);
  }
  platform::Result<bool> run_finish(RunTally& tally) override {
    // This call adds everything after the XML declaration, so the buffer must not be written out
    // before it. If it fails, the path is left alone.
    auto passed = report_->run_finish(tally);
    if (!passed) return passed;
    // A failed write replaces the verdict, even that of a passing run, with an error naming the
    // path.
    if (auto status = platform::write_output_path(path_, memory_.bytes()); !status) return at(path_, status.error());
    return passed;
  }

 private:
  std::filesystem::path path_;
  MemoryTerminal memory_;
  // Declared after memory_, which it refers to: members are built in order and destroyed in
  // reverse, so the buffer is there for the writer's whole life. The reference also means that
  // this object must not be moved.
  std::unique_ptr<ReportWriter> report_ = make_junit_writer(memory_);
};

}  // namespace

// Kept apart from the writer, which touches the path only in run_finish and so would report a bad
// one only after the tests had run.
platform::Status check_junit_file(const std::filesystem::path& path) {
  if (auto status = platform::check_output_path(path); !status) return at(path, status.error());
  return {};
}

std::unique_ptr<ReportWriter> make_junit_file_writer(std::filesystem::path path) {
  return std::make_unique<JunitFile>(std::move(path));
}

}  // namespace runner
