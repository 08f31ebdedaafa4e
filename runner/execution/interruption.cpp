#include "runner/execution/interruption.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <utility>

#include "platform/console/console.hpp"
#include "platform/console/output.hpp"
#include "platform/files/temp_dir.hpp"
#include "platform/files/temp_files.hpp"
#include "platform/process/descendants.hpp"
#include "platform/process/started_programs.hpp"
#include "platform/this_process/interrupts.hpp"
#include "runner/failure/abort_report.hpp"

namespace runner {
namespace {

std::atomic<std::size_t> g_planned{0};
std::atomic<std::size_t> g_finished{0};
std::atomic<bool> g_interrupted{false};
std::atomic<bool> g_ending{false};

// The interrupted report and its lock, held while it is set or written.
struct InterruptedReportSlot {
  std::mutex mutex;
  InterruptedReport report;
};
InterruptedReportSlot& interrupted_report_slot() {
  static auto* slot = new InterruptedReportSlot;  // never destroyed: an interruption may come at any time
  return *slot;
}

std::timed_mutex& report_mutex() {
  static auto* mutex = new std::timed_mutex;  // never destroyed: held until the process ends
  return *mutex;
}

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

void remove_files() {
  platform::remove_temp_dirs_for_good();
  platform::remove_temp_files_for_good();
}

void end_run() {
  begin_run_end();
  g_interrupted.store(true);
  (void)report_mutex().try_lock_for(kReportWait);  // kept: nothing more is reported
  platform::restore_terminal_input();  // a question after the summary may be waiting for a key
  end_programs();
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
  remove_files();
  (void)platform::write_all(platform::Stream::Err, interrupted_line(planned, finished) + after);
}

}  // namespace

void watch_interruptions() {
  platform::adopt_orphaned_descendants();
  platform::watch_interrupts(end_run);
}

void end_leftovers() {
  end_programs();
  remove_files();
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

std::unique_lock<std::timed_mutex> hold_report() { return std::unique_lock(report_mutex()); }

std::string interrupted_line(std::size_t planned, std::size_t finished) {
  std::size_t unfinished = planned - std::min(planned, finished);
  return "test run interrupted: " + std::to_string(unfinished) + " of " + std::to_string(planned) +
         (planned == 1 ? " test" : " tests") + " had not finished\n";
}

}  // namespace runner
