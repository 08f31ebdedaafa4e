/*
 * Sends each report event to two writers in turn and stops at the first error. The events during a
 * run share one helper, while the closing step is written out because its verdict has to come from
 * the first writer.
 */
#include "runner/report/report_pair.hpp"

#include <utility>

#include "base/try.hpp"

namespace runner {
namespace {

class ReportPair final : public ReportWriter {
 public:
  ReportPair(std::unique_ptr<ReportWriter> first, std::unique_ptr<ReportWriter> second)
      : first_(std::move(first)), second_(std::move(second)) {}

  platform::Status run_start(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
    return both([&](ReportWriter& w) { return w.run_start(test_count, shuffle_seed); });
  }
  platform::Status test_start(const TestEntry& entry) override {
    return both([&](ReportWriter& w) { return w.test_start(entry); });
  }
  platform::Status slow_test(const TestEntry& entry) override {
    return both([&](ReportWriter& w) { return w.slow_test(entry); });
  }
  platform::Status test_result(const TestEntry& entry, const TestOutcome& outcome,
                               std::optional<std::chrono::nanoseconds> exec_time, std::string_view captured,
                               const RunTally& tally) override {
    return both([&](ReportWriter& w) { return w.test_result(entry, outcome, exec_time, captured, tally); });
  }
  platform::Result<bool> run_finish(RunTally& tally) override {
    auto passed = first_->run_finish(tally);
    // This tests for an error, not for the verdict: when the first writer returns false for a run
    // with failed tests, the second still writes its ending. The second's own verdict is dropped,
    // and only its error counts.
    if (!passed) return passed;
    JUX_TRY(second_->run_finish(tally));
    return passed;
  }

 private:
  // Both pointers must be set, since they are dereferenced here without a test.
  template <class Call>
  platform::Status both(const Call& call) {
    JUX_TRY(call(*first_));
    return call(*second_);
  }

  std::unique_ptr<ReportWriter> first_;
  std::unique_ptr<ReportWriter> second_;
};

}  // namespace

std::unique_ptr<ReportWriter> report_pair(std::unique_ptr<ReportWriter> first, std::unique_ptr<ReportWriter> second) {
  return std::make_unique<ReportPair>(std::move(first), std::move(second));
}

}  // namespace runner
