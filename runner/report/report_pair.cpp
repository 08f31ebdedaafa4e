#include "runner/report/report_pair.hpp"

#include <utility>

namespace runner {
namespace {

class ReportPair final : public ReportWriter {
 public:
  ReportPair(std::unique_ptr<ReportWriter> first, std::unique_ptr<ReportWriter> second)
      : first_(std::move(first)), second_(std::move(second)) {}

  platform::Status discovery_start() override {
    return both([](ReportWriter& w) { return w.discovery_start(); });
  }
  platform::Status test_discovered(const TestEntry& entry, std::string_view kind_word) override {
    return both([&](ReportWriter& w) { return w.test_discovered(entry, kind_word); });
  }
  platform::Status discovery_finish(const ListingCounts& counts) override {
    return both([&](ReportWriter& w) { return w.discovery_finish(counts); });
  }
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
    if (!passed) return passed;
    if (auto second = second_->run_finish(tally); !second) return second.error();
    return passed;
  }

 private:
  template <class Call>
  platform::Status both(const Call& call) {
    if (auto status = call(*first_); !status) return status;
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
