#include "runner/report/run_tally.hpp"

#include <utility>

namespace runner {

void tally_result(RunTally& tally, FinishedTest&& finished) {
  using Kind = TestOutcome::Kind;
  switch (finished.outcome.kind) {
    case Kind::Passed:
      ++tally.passed;
      // Read only by the successes section: not kept when it is not shown.
      if (tally.show_output) tally.successes.emplace_back(finished.entry, std::move(finished.captured));
      break;
    case Kind::Failed:
      ++tally.failed;
      tally.failures.emplace_back(finished.entry, std::move(finished.captured));
      break;
    case Kind::FailedWithMessage:
      ++tally.failed;
      finished.captured.append("note: ").append(finished.outcome.message);
      tally.failures.emplace_back(finished.entry, std::move(finished.captured));
      break;
    case Kind::Ignored:
      ++tally.ignored;
      tally.ignores.emplace_back(finished.entry, std::move(finished.captured));
      break;
    case Kind::TimeLimitExceeded:
      ++tally.failed;
      tally.time_failures.emplace_back(finished.entry, std::move(finished.captured));
      break;
  }
}

}  // namespace runner
