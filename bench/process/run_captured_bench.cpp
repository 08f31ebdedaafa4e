// How fast run_captured drains a child that floods both of its output streams.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/process/process.hpp"

namespace {

void BM_RunCapturedFlood(benchmark::State& state) {
  const std::string bytes = std::to_string(state.range(0) << 20);
  const platform::Command flood{.program = JUX_CHILD_DIR "/flood", .args = {bytes, bytes}};
  for (auto _ : state) {
    auto run = platform::run_captured(flood);
    // The argument is MiB per stream, so 64 must yield 2 * 67,108,864 bytes over both streams
    // together.
    if (!run || run.value().stdout_bytes.size() + run.value().stderr_bytes.size() != 2 * (std::size_t(state.range(0)) << 20)) {
      state.SkipWithError("flood run failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * 2 * (state.range(0) << 20));
}
// Wall time is the figure here because the child's own work does not show in this process's CPU
// time.
BENCHMARK(BM_RunCapturedFlood)->Arg(1)->Arg(64)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
