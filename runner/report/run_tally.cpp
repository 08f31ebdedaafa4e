#include "runner/report/run_tally.hpp"

#include <utility>

namespace runner {

namespace {
// A failed try's output as the failure section shows it, with the note of a
// failure that carries a message.
TalliedOutput shown_output(std::string captured, TextMarks marks, TestOutcome::Kind kind, const std::string& message) {
  if (kind == TestOutcome::Kind::FailedWithMessage) captured.append("note: ").append(message);
  return {std::move(captured), std::move(marks)};
}

TalliedTest tallied(FinishedTest& finished) {
  TalliedTest test{finished.entry,
                   shown_output(std::move(finished.captured), std::move(finished.marks), finished.outcome.kind,
                                finished.outcome.message),
                   {}};
  for (auto& earlier : finished.outcome.earlier_tries) {
    test.earlier_tries.push_back(
        shown_output(std::move(earlier.captured), std::move(earlier.marks), earlier.kind, earlier.message));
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
      if (tally.show_output) tally.successes.push_back(tallied(finished));
      break;
    case Kind::Failed:
    case Kind::FailedWithMessage:
      ++tally.failed;
      tally.failures.push_back(tallied(finished));
      break;
    case Kind::Ignored:
      ++tally.ignored;
      tally.ignores.push_back(tallied(finished));
      break;
    case Kind::TimeLimitExceeded:
      ++tally.failed;
      tally.time_failures.push_back(tallied(finished));
      break;
  }
}

}  // namespace runner
