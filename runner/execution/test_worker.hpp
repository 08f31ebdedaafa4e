#pragma once
// Starting one test on a worker of its own, and what the worker does.

#include <memory>
#include <optional>

#include "base/result.hpp"
#include "platform/thread/thread.hpp"
#include "runner/core/events.hpp"
#include "runner/core/options.hpp"
#include "runner/core/runner_stop.hpp"
#include "runner/execution/result_queue.hpp"
#include "runner/execution/selected_test.hpp"
#include "runner/failure/capture.hpp"

namespace runner {

using Results = ResultQueue<FinishedTest>;

// What a worker needs of the run options; copied, since a worker abandoned
// by --fail-fast may outlive the run.
struct BodySettings {
  bool no_capture = false;
  std::optional<TimingOptions> timing;
  std::size_t retries = 0;  // more tries a failing test gets
  bool keep_attachments = false;  // a report shows what bodies attach
};

// Starts the test and gives its worker, or nothing when no worker was made:
// an ignored test (or tests not to be run) is queued as Ignored at once, and
// when the system refuses a thread for now the body runs right here. Any
// other failure to make the thread stops the runner.
base::Result<std::optional<platform::Thread>, RunnerStop> start_test(const BodySettings& settings, bool run_tests, const SelectedTest& test,
                                           const std::shared_ptr<Results>& results);

// Runs the body with its output captured into `buffer`, judges it and
// queues the result. A failing body runs again, up to `settings.retries`
// more times, unless the run is being interrupted.
void run_body(const BodySettings& settings, SelectedTest test, Results& results, const CaptureTarget& buffer);

}  // namespace runner
