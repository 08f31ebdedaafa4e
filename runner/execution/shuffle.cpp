#include "runner/execution/shuffle.hpp"

#include <string>
#include <utility>

#include "runner/execution/siphash.hpp"

namespace runner {
namespace {

void append_u64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// One hash over every name in the current order, so that another selection
// gives another order for the same seed.
std::uint64_t names_hash(const std::deque<SelectedTest>& tests) {
  std::string bytes;
  append_u64(bytes, tests.size());
  for (const auto& test : tests) {
    append_u64(bytes, 2);
    bytes.append(test.entry.name);
    bytes.push_back(static_cast<char>(0xff));
    append_u64(bytes, 0);
  }
  return siphash13(bytes);
}

}  // namespace

void shuffle_tests(std::deque<SelectedTest>& tests, std::uint64_t seed) {
  const std::uint64_t names = names_hash(tests);
  const std::size_t n = tests.size();
  std::uint64_t s = seed;
  std::string block;
  for (std::size_t i = 0; i < n; ++i) {
    block.clear();
    append_u64(block, s);
    append_u64(block, names);
    s = siphash13(block);
    const std::size_t j = i + static_cast<std::size_t>(s % (n - i));
    std::swap(tests[i], tests[j]);
  }
}

}  // namespace runner
