#include "runner/execution/interruption.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include "platform/console/console.hpp"
#include "platform/console/output.hpp"
#include "platform/files/temp_dir.hpp"
#include "platform/files/temp_files.hpp"
#include "platform/process/descendants.hpp"
#include "platform/process/started_programs.hpp"
#include "platform/this_process/interrupts.hpp"
#include "platform/this_process/process_exit.hpp"
#include "runner/failure/abort_report.hpp"
#include "text/debug_form.hpp"

namespace runner {
namespace {

std::atomic<std::size_t> g_planned{0};
std::atomic<std::size_t> g_finished{0};
std::atomic<bool> g_interrupted{false};
std::atomic<bool> g_ending{false};

// What the end of a run uses is made before main and never destroyed: an
// interruption may come at any time, and memory may have run out by then.

// The interrupted report and its lock, held while it is set or written.
struct InterruptedReportSlot {
  std::mutex mutex;
  InterruptedReport report;
};
InterruptedReportSlot& g_interrupted_report_slot = *new InterruptedReportSlot;
InterruptedReportSlot& interrupted_report_slot() { return g_interrupted_report_slot; }

// Recursive: a thread that runs out of memory while it reports may end the
// run itself.
std::recursive_timed_mutex& g_report_mutex = *new std::recursive_timed_mutex;
std::recursive_timed_mutex& report_mutex() { return g_report_mutex; }

// Taken by the first way of ending the run that cannot wait for its end (an
// interruption, memory that ran out) and never let go: a second one waits
// for the first to end the process.
std::mutex& g_end_claim = *new std::mutex;

// Memory set aside for the clean-up of a run that ran out of it, given back
// when that clean-up begins. Touched, so that it is really held.
constexpr std::size_t kMemoryReserve = 256 * 1024;
std::atomic<void*> g_reserve{nullptr};

// A report write stuck on a full pipe must not keep the tools running: after
// this long the clean-up goes ahead without the report lock.
constexpr std::chrono::seconds kReportWait{2};

// Ends the tools the run started; nothing of the run starts again.
void end_programs() {
  begin_run_end();
  // Tests whose tools are ended fail; with capture off they would say so.
  silence_abort_reports();
  platform::end_started_programs_for_good();
}

// Removes the folders and temporary files still there; gives the folders
// that could not be removed.
std::vector<platform::TempDirLeft> remove_files() {
  std::vector<platform::TempDirLeft> left = platform::remove_temp_dirs_for_good();
  platform::remove_temp_files_for_good();
  return left;
}

// One line on standard error for each folder that could not be removed;
// false when there was one.
bool name_folders_left(const std::vector<platform::TempDirLeft>& left) {
  for (const platform::TempDirLeft& dir : left) {
    const std::string line = "error: could not remove the temporary folder " + text::debug_path(dir.path) + ": " +
                             dir.error.display() + "\n";
    (void)platform::write_all(platform::Stream::Err, line);
  }
  return left.empty();
}

// The start of an end that cannot wait for the run's own: claimed once,
// the report stopped, the terminal given back and the tools ended.
void begin_end() {
  g_end_claim.lock();
  begin_run_end();
  g_interrupted.store(true);
  (void)report_mutex().try_lock_for(kReportWait);  // kept: nothing more is reported
  platform::restore_terminal_input();  // a question after the summary may be waiting for a key
  end_programs();
}

void end_run() {
  begin_end();
  const std::size_t planned = g_planned.load();
  const std::size_t finished = g_finished.load();
  // Between the two: what the report writes may need a temporary file
  // beside its target, and it then shows no test whose tool still runs.
  std::string after;
  {
    InterruptedReportSlot& slot = interrupted_report_slot();
    std::lock_guard lock(slot.mutex);
    if (slot.report) after = slot.report(planned, finished);
  }
  const std::vector<platform::TempDirLeft> left = remove_files();
  (void)platform::write_all(platform::Stream::Err, interrupted_line(planned, finished) + after);
  (void)name_folders_left(left);
}

std::terminate_handler g_previous_terminate = nullptr;

// What leaves a thread that the runner does not guard (a thread of the
// process layer, a function that may not throw): memory that ran out ends
// the run as it does anywhere else.
[[noreturn]] void end_on_terminate() {
  if (std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
      end_run_out_of_memory();
    } catch (...) {
    }
  }
  if (g_previous_terminate != nullptr) g_previous_terminate();
  std::abort();
}

}  // namespace

void watch_interruptions() {
  if (void* reserve = std::malloc(kMemoryReserve)) {
    std::memset(reserve, 1, kMemoryReserve);
    g_reserve.store(reserve);
  }
  g_previous_terminate = std::set_terminate(end_on_terminate);
  platform::adopt_orphaned_descendants();
  platform::prepare_program_starts();
  platform::watch_interrupts(end_run);
}

bool end_leftovers() {
  end_programs();
  return name_folders_left(remove_files());
}

void end_run_out_of_memory() {
  std::free(g_reserve.exchange(nullptr));
  begin_end();
  const std::vector<platform::TempDirLeft> left = remove_files();
  (void)platform::write_all(platform::Stream::Err, "error: out of memory when running tests\n");
  (void)name_folders_left(left);
  platform::exit_process(101);
}

void set_interrupted_report(InterruptedReport report) {
  InterruptedReportSlot& slot = interrupted_report_slot();
  std::lock_guard lock(slot.mutex);
  slot.report = std::move(report);
}

bool run_interrupted() { return g_interrupted.load(); }

void begin_run_end() { g_ending.store(true); }
bool run_end_begun() { return g_ending.load(); }

void note_tests_planned(std::size_t count) { g_planned.store(count); }
void note_test_finished() { g_finished.fetch_add(1); }

std::unique_lock<std::recursive_timed_mutex> hold_report() { return std::unique_lock(report_mutex()); }

std::string interrupted_line(std::size_t planned, std::size_t finished) {
  std::size_t unfinished = planned - std::min(planned, finished);
  return "test run interrupted: " + std::to_string(unfinished) + " of " + std::to_string(planned) +
         (planned == 1 ? " test" : " tests") + " had not finished\n";
}

}  // namespace runner
