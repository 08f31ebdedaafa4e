#pragma once
// Running the selected tests and handing every event to a sink.

#include <chrono>
#include <functional>
#include <span>

#include "platform/errors/io_error.hpp"
#include "runner/core/events.hpp"
#include "runner/core/options.hpp"
#include "runner/core/run_failure.hpp"
#include "runner/core/test_entry.hpp"

namespace runner {

// Called on the thread that runs execute_run only, one event at a time.
// By value: a finished test's captured output moves on, never copied.
using EventSink = std::function<platform::Status(RunEvent)>;

struct ExecutionSettings {
  std::size_t threads = 1;  // tests run at once: the run's effective_thread_count
  std::size_t retries = 0;  // more tries a failing test gets (JUX_TEST_RETRIES)
  // How long a test may run before it is announced as slow. The runner's
  // own tests shorten it; everyone else keeps the default.
  std::chrono::steady_clock::duration slow_after = kSlowTestAfter;
  // Whether a report shows what test bodies attach to their tries
  // (runner/failure/attach.hpp); without one nothing attached is kept.
  bool keep_attachments = false;
};

// Selects and orders the tests, runs each on a worker of its own (at most
// `settings.threads` at once) and feeds the sink. Returns the first error of
// the sink, or a stop of the runner; tests still running then are abandoned.
RunStatus execute_run(const RunOptions& options, std::span<const TestEntry> table, const EventSink& sink,
                      const ExecutionSettings& settings = {});

}  // namespace runner
