// The line diff of two 10 MB outputs that differ in a few lines, as a
// failed output comparison under JUX_DIFF makes it.
#include <benchmark/benchmark.h>

#include <string>

#include "text/line_diff.hpp"

namespace {

// About 10 MB of numbered lines; `changed` lines in it edited, spread evenly.
std::string output(int changed) {
  std::string s;
  int line = 0;
  while (s.size() < 10'000'000) {
    s += "listener " + std::to_string(line) + ": READY:testid h\xC3\xA9llo \xE2\x82\xAC\n";
    ++line;
  }
  for (int i = 1; i <= changed; ++i) {
    std::size_t at = s.size() / static_cast<std::size_t>(changed + 1) * static_cast<std::size_t>(i);
    at = s.find('\n', at) + 1;
    s.insert(at, "inserted line\r\n");
  }
  return s;
}

void diff_10mb(benchmark::State& state) {
  const std::string golden = output(0);
  const std::string actual = output(static_cast<int>(state.range(0)));
  std::size_t size = 0;
  for (auto _ : state) size = text::unified_diff(golden, actual, "golden", "actual").size();
  state.counters["diff_bytes"] = static_cast<double>(size);
}

}  // namespace

BENCHMARK(diff_10mb)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

namespace {
// Two 10 MB outputs with no line in common: the search gives up within its
// budget and the diff replaces every line.
void diff_10mb_all_different(benchmark::State& state) {
  std::string golden, actual;
  for (int line = 0; golden.size() < 10'000'000; ++line) {
    golden += "golden line " + std::to_string(line) + "\n";
    actual += "actual line " + std::to_string(line) + "\n";
  }
  for (auto _ : state) benchmark::DoNotOptimize(text::unified_diff(golden, actual, "golden", "actual"));
}
}  // namespace

BENCHMARK(diff_10mb_all_different)->Unit(benchmark::kMillisecond)->Iterations(1);
