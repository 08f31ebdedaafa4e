// Lossy decoding and the debug forms over outputs of a flooding tool's size.
#include <benchmark/benchmark.h>

#include <string>

#include "text/debug_form.hpp"
#include "text/utf8.hpp"

namespace {

// 16 MiB of mixed ASCII and multi-byte text; with `ill_formed`, a stray byte
// on every line.
std::string sample(bool ill_formed) {
  std::string s;
  while (s.size() < (std::size_t{1} << 24)) {
    s += "READY:testid h\xC3\xA9llo \xE2\x82\xAC line\n";
    if (ill_formed) s += '\xFF';
  }
  return s;
}

template <std::string (*Form)(std::string_view)>
void run(benchmark::State& state) {
  const std::string input = sample(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(Form(input));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

}  // namespace

BENCHMARK(run<text::decode_lossy>)->Name("decode_lossy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(run<text::debug_text>)->Name("debug_text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(run<text::debug_bytes>)->Name("debug_bytes")->Arg(0)->Unit(benchmark::kMillisecond);
