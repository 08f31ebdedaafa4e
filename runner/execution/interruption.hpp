#pragma once
// A console run that is interrupted ends cleanly: the tools still running
// are ended, the sandbox homes still alive removed, and one line on standard
// error says how many tests had not finished, before the process ends the
// way the interruption would have ended it. A run that runs out of memory
// where no test's failure can take it ends after the same clean-up, as an
// error of the runner.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace runner {

// Starts watching, for interruptions and for memory that runs out; call it
// before the run's first thread starts. From then on what the tools leave
// running when they end stays this process's to end.
void watch_interruptions();

// Ends what the run leaves behind, however it ends: the tools still running
// with all they started, the sandbox homes and the temporary files still
// there; none can be started afterwards. Just before the process ends.
// Names each folder that could not be removed on standard error ("error:
// could not remove the temporary folder ..."); false when there was one.
bool end_leftovers();

// Ends the run that ran out of memory outside any test's body: the clean-up
// of an interruption, then "error: out of memory when running tests" on
// standard error and status 101. Any thread; a run whose end has begun
// already (an interruption) ends by that instead.
[[noreturn]] void end_run_out_of_memory();

// Whether an interruption (or memory that ran out) is ending the run; any thread.
bool run_interrupted();

// The run's end begins: its loop is done (all tests finished, or it stopped
// early), an interruption came, or what it left is being ended. Any thread.
void begin_run_end();
bool run_end_begun();

// The run's progress, for the interrupted line.
void note_tests_planned(std::size_t count);
void note_test_finished();

// Held by the main thread while it hands one event to the report; an
// interruption takes it for good, so that no report line follows its own.
std::unique_lock<std::recursive_timed_mutex> hold_report();

// What an interruption writes once the tools of the run are ended and
// before its folders and temporary files go: a report of the run that says
// it was interrupted, given how many tests were planned and had finished,
// which returns the lines to add on standard error after the interrupted
// line. One at a time; an empty function removes it, waiting for one that
// is being written.
using InterruptedReport = std::function<std::string(std::size_t planned, std::size_t finished)>;
void set_interrupted_report(InterruptedReport report);

// "test run interrupted: 2 of 9 tests had not finished\n"
std::string interrupted_line(std::size_t planned, std::size_t finished);

}  // namespace runner
