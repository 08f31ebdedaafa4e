// The report writers' text forms over large captured outputs, and the time form.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "runner/report/encode/cdata.hpp"
#include "runner/report/encode/json_escape.hpp"
#include "runner/report/encode/seconds_text.hpp"
#include "runner/report/encode/xml_escape.hpp"

namespace {

// 16 MiB of abort-report-like lines; with `awkward`, each line also holds
// "]]>", "<?" and a control character.
std::string sample(bool awkward) {
  std::string s;
  // Only whole lines are appended, so the text ends at or slightly past 16 MiB, and the byte count
  // below uses its real size.
  while (s.size() < (std::size_t{1} << 24)) {
    s += "thread 'golden_setup' panicked at tests/golden_jux.cpp:63:5: h\xC3\xA9llo \"left\"\n";
    if (awkward) s += "]]> <?x \x1b[0m\n";
  }
  return s;
}

// The form is a template argument, so each one gets its own instance with a direct call. The input
// is built before the timed loop; argument 0 gives plain lines and 1 the awkward ones.
template <std::string (*Form)(std::string_view)>
void run(benchmark::State& state) {
  const std::string input = sample(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(Form(input));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void seconds(benchmark::State& state) {
  std::int64_t ns = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(runner::seconds_text(std::chrono::nanoseconds(ns)));
    // Varies the magnitude from call to call: 1, 12352, 98809 and so on. Past 10^15 ns it starts
    // again at 1, so the largest product is about 7 * 10^15, well within 64 bits.
    ns = ns * 7 + 12345;
    if (ns > 1'000'000'000'000'000) ns = 1;
  }
}

}  // namespace

BENCHMARK(run<runner::json_escape>)->Name("json_escape")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(run<runner::xml_text>)->Name("xml_text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(run<runner::wrap_cdata>)->Name("wrap_cdata")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(seconds)->Name("seconds_text");
