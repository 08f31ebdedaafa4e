#include "runner/report/run_tally.hpp"

#include <utility>

namespace runner {

namespace {
// A failed try's output as the failure section shows it, with the note of a
// failure that carries a message.
std::string shown_output(std::string captured, TestOutcome::Kind kind, const std::string& message) {
  if (kind == TestOutcome::Kind::FailedWithMessage) captured.append("note: ").append(message);
  return captured;
}

TalliedTest tallied(FinishedTest& finished, std::string&& captured) {
  TalliedTest test{finished.entry, std::move(captured), {}};
  for (auto& earlier : finished.outcome.earlier_tries) {
    test.earlier_tries.push_back(shown_output(std::move(earlier.captured), earlier.kind, earlier.message));
  }
  return test;
}
}  // namespace

void tally_result(RunTally& tally, FinishedTest&& finished) {
  using Kind = TestOutcome::Kind;
  if (finished.outcome.flaky()) tally.flaky.emplace_back(finished.entry.name);
  switch (finished.outcome.kind) {
    case Kind::Passed:
      ++tally.passed;
      // Read only by the successes section: not kept when it is not shown.
      if (tally.show_output) tally.successes.push_back(tallied(finished, std::move(finished.captured)));
      break;
    case Kind::Failed:
      ++tally.failed;
      tally.failures.push_back(tallied(finished, std::move(finished.captured)));
      break;
    case Kind::FailedWithMessage:
      ++tally.failed;
      finished.captured.append("note: ").append(finished.outcome.message);
      tally.failures.push_back(tallied(finished, std::move(finished.captured)));
      break;
    case Kind::Ignored:
      ++tally.ignored;
      tally.ignores.push_back(tallied(finished, std::move(finished.captured)));
      break;
    case Kind::TimeLimitExceeded:
      ++tally.failed;
      tally.time_failures.push_back(tallied(finished, std::move(finished.captured)));
      break;
  }
}

}  // namespace runner
