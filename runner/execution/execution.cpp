#include "runner/execution/execution.hpp"

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

#include "base/try.hpp"
#include "platform/process/started_programs.hpp"
#include "runner/execution/interruption.hpp"
#include "runner/execution/judge_outcome.hpp"
#include "runner/execution/selection.hpp"
#include "runner/execution/test_worker.hpp"

namespace runner {
namespace {
using Clock = std::chrono::steady_clock;
using Kind = TestOutcome::Kind;

// A worker that failed after it had queued a pass turns that pass into a failure.
void apply_worker_failure(bool failed_itself, FinishedTest& finished) {
  if (failed_itself && finished.outcome.kind == Kind::Passed) finished.outcome = {Kind::FailedWithMessage, kFailedAfterSuccess};
}

struct RunState {
  const RunOptions& options;
  BodySettings body;
  std::deque<SelectedTest> tests;
  // Shared with the workers: one abandoned after --fail-fast can still deliver.
  std::shared_ptr<Results> results = std::make_shared<Results>();
};

// A sink error ends the run at once.
RunStatus serial_loop(RunState& run, const EventSink& sink) {
  while (!run.tests.empty()) {
    SelectedTest test = std::move(run.tests.front());
    run.tests.pop_front();
    JUX_TRY(sink(TestStarted{test.entry}));
    auto started = start_test(run.body, run.options.tests_enabled, test, run.results);
    JUX_TRY(started);
    std::optional<platform::Thread> worker = std::move(started).value();
    // The only worker queues its result before it ends: waiting for its end
    // first saves the loop a second wake-up per test.
    bool failed_itself = worker && worker->join();
    FinishedTest finished = run.results->pop();
    apply_worker_failure(failed_itself, finished);
    bool stop = finished.outcome.failing() && run.options.fail_fast;
    JUX_TRY(sink(TestFinished{std::move(finished)}));
    if (stop) break;
  }
  return {};
}

// A slow-test warning due at `deadline`, unless the test has finished.
struct Warning {
  std::size_t index;
  Clock::time_point deadline;
};

struct Running {
  TestEntry entry;
  std::optional<platform::Thread> worker;
};

RunStatus parallel_loop(RunState& run, std::size_t threads, Clock::duration slow_after, const EventSink& sink) {
  std::unordered_map<std::size_t, Running> running;
  // In deadline order; the warnings of finished tests leave from the front,
  // so the list stays about as long as the running set.
  std::deque<Warning> warnings;
  auto drop_finished = [&] {
    while (!warnings.empty() && !running.contains(warnings.front().index)) warnings.pop_front();
  };

  while (!running.empty() || !run.tests.empty()) {
    while (running.size() < threads && !run.tests.empty()) {
      SelectedTest test = std::move(run.tests.front());
      run.tests.pop_front();
      Clock::time_point deadline = Clock::now() + slow_after;
      JUX_TRY(sink(TestStarted{test.entry}));
      auto worker = start_test(run.body, run.options.tests_enabled, test, run.results);
      JUX_TRY(worker);
      running.emplace(test.index, Running{std::move(test.entry), std::move(worker).value()});
      warnings.push_back({test.index, deadline});
    }

    std::optional<FinishedTest> finished;
    while (!finished) {
      drop_finished();
      if (warnings.empty()) {
        finished = run.results->pop();
        break;
      }
      finished = run.results->pop_until(warnings.front().deadline);
      Clock::time_point now = Clock::now();
      while (!warnings.empty() && warnings.front().deadline <= now) {
        Warning due = warnings.front();
        warnings.pop_front();
        if (auto it = running.find(due.index); it != running.end()) JUX_TRY(sink(SlowTest{it->second.entry}));
      }
    }

    auto node = running.extract(finished->index);
    if (!node.empty() && node.mapped().worker) apply_worker_failure(node.mapped().worker->join(), *finished);
    bool stop = finished->outcome.failing() && run.options.fail_fast;
    JUX_TRY(sink(TestFinished{std::move(*finished)}));
    if (stop) break;
  }
  return {};
}
}  // namespace

RunStatus execute_run(const RunOptions& options, std::span<const TestEntry> table, const EventSink& sink,
                      const ExecutionSettings& settings) {
  auto prepare = prepare_run(options, table);
  JUX_TRY(prepare);
  PreparedRun prepared = std::move(prepare).value();
  JUX_TRY(sink(FilteredCount{prepared.filtered_out}));
  JUX_TRY(sink(RunStart{prepared.tests.size(), prepared.shuffle_seed}));

  const BodySettings body{options.no_capture, options.timing, settings.retries, settings.keep_attachments};
  RunState run{options, body, std::move(prepared.tests)};
  // Workers still running when the loop returns early are detached with
  // their handles: they finish into the queue, which outlives them. Once
  // the loop is done the run's end has begun: what such a worker still
  // compares is no longer trusted to write golden files.
  RunStatus status = settings.threads == 1 ? serial_loop(run, sink)
                                           : parallel_loop(run, settings.threads, settings.slow_after, sink);
  begin_run_end();
  platform::finish_program_starts();
  return status;
}

}  // namespace runner
