#include "runner/execution/siphash.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Expected values from CPython 3.11, whose hash() of a bytes object is
// SipHash-1-3 with a zero key under PYTHONHASHSEED=0 (printed as unsigned).
struct Case {
  std::string bytes;
  std::uint64_t hash;
};

std::string range(int from, int to) {
  std::string s;
  for (int c = from; c < to; ++c) s.push_back(static_cast<char>(c));
  return s;
}

TEST(SipHash13, MatchesIndependentValuesAcrossBlockBoundaries) {
  const Case cases[] = {
      {"a", 0x407448d2b89b1813},
      {"abc", 0xc03bc3a0042630f2},
      {"1234567", 0xa33d651594fdae81},
      {"12345678", 0x3489982430560a87},
      {"123456789", 0x0fbc0f0007965fcf},
      {"parse_nested", 0xc4720acff0ec3877},
      {range(1, 16), 0x75e46d4257851550},
      {range(0, 16), 0x8972188433a5c5b7},
      {range(0, 64), 0x75e05fd5bbc870c6},
      {"caf\xc3\xa9 \xe2\x98\x83", 0xde1e921a21c378dd},
  };
  for (const auto& c : cases) EXPECT_EQ(runner::siphash13(c.bytes), c.hash) << c.bytes.size() << " bytes";
}

}  // namespace
