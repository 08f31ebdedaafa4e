// The runner's cost per test against the floor it cannot beat: creating and
// joining one thread per test. Run: build/runner_bench
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include "runner/failure/capture.hpp"
#include "runner/execution/execution.hpp"
#include "runner/report/feed_report.hpp"
#include "runner/report/make_report_writer.hpp"

namespace {
constexpr std::size_t kTests = 10'000;

// Takes the report and drops it, so the figures are the runner's own.
class NullTerminal final : public runner::Terminal {
 public:
  // Reports success so that the run carries on, while the bytes' address counts as used and the
  // compiler cannot drop the work that produced it.
  platform::Status write(std::string_view bytes) override {
    benchmark::DoNotOptimize(bytes.data());
    return {};
  }
  platform::Status flush() override { return {}; }
  platform::Status set_foreground(unsigned) override { return {}; }
  platform::Status reset_colours() override { return {}; }
};

std::vector<std::string> make_names() {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kTests; ++i) names.push_back("bench_test_" + std::to_string(i));
  return names;
}

void per_test(benchmark::State& state) {
  // The rate is tests per second and kInvert turns it into seconds per test: 50,000 tests in 2 s
  // are 25,000 per second, shown as 40 microseconds.
  state.counters["per_test"] = benchmark::Counter(static_cast<double>(state.iterations() * kTests),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BareThreadPerTest(benchmark::State& state) {
  for (auto _ : state) {
    for (std::size_t i = 0; i < kTests; ++i) {
      // Each thread is joined before the next one starts, so a single worker is alive at a time
      // and the figure is the cost of creation plus join.
      std::thread worker([] { benchmark::ClobberMemory(); });
      worker.join();
    }
  }
  per_test(state);
}

// The whole run: selection, workers with capture, judging, the pretty report
// and the tally.
void BM_RunnerTrivialTests(benchmark::State& state) {
  // Static, so the names are built once and stay alive for every thread count measured.
  static const std::vector<std::string> names = make_names();
  std::vector<runner::TestEntry> table(kTests);
  for (std::size_t i = 0; i < kTests; ++i) {
    table[i].name = names[i];
    table[i].body = [] { return std::optional<std::string>(); };
  }
  runner::RunOptions options;
  options.thread_count = static_cast<std::size_t>(state.range(0));
  // Installed ahead of the timed loop, which leaves its cost out of the per-test figure.
  runner::install_stream_capture();
  for (auto _ : state) {
    // Terminal, writer and tally are new in each iteration, so no counts or report state carry
    // over from the previous run.
    NullTerminal terminal;
    auto writer = runner::make_report_writer(options, {.one_at_a_time = options.thread_count == 1u}, terminal);
    runner::RunTally tally;
    // Passes each event to both the writer and the tally. The tally is therefore complete only
    // after execute_run returns, which is why run_finish comes last.
    auto sink = [&](const runner::RunEvent& event) { return runner::feed_report(event, *writer, tally); };
    if (!runner::execute_run(options, table, sink, {.threads = *options.thread_count})) state.SkipWithError("the run failed");
    if (!writer->run_finish(tally)) state.SkipWithError("the summary failed");
  }
  per_test(state);
}
}  // namespace

BENCHMARK(BM_BareThreadPerTest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// The arguments become the thread count. Five fixed iterations make 50,000 tests per setting,
// timed by wall clock because work done on other threads is missing from the main thread's CPU
// time.
BENCHMARK(BM_RunnerTrivialTests)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
