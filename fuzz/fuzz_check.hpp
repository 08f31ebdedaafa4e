#pragma once
// What the fuzz targets share: a check that stops the run with the finding
// (libFuzzer keeps the input), and the input split into pieces.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

[[noreturn]] inline void finding(const char* what, const char* file, int line, std::string_view detail) {
  std::fprintf(stderr, "%s:%d: %s\n%.*s\n", file, line, what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// The input as bytes.
inline std::string_view bytes_of(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut at every NUL byte: seeds stay readable (printf 'a\0b').
inline std::vector<std::string> pieces(std::string_view bytes, std::size_t at_most) {
  std::vector<std::string> out;
  while (out.size() + 1 < at_most) {
    const auto nul = bytes.find('\0');
    if (nul == std::string_view::npos) break;
    out.emplace_back(bytes.substr(0, nul));
    bytes.remove_prefix(nul + 1);
  }
  out.emplace_back(bytes);
  return out;
}

}  // namespace fuzz

// Checks an oracle; `detail` says what differed.
#define FUZZ_CHECK(condition, detail) \
  ((condition) ? (void)0 : ::fuzz::finding("check failed: " #condition, __FILE__, __LINE__, (detail)))
