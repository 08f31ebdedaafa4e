#pragma once
// SipHash-1-3 with 64-bit output: one compression round per block, three
// finalisation rounds. The shuffle uses it with a zero key.

#include <cstdint>
#include <string_view>

namespace runner {

struct SipKey {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
};

std::uint64_t siphash13(std::string_view bytes, SipKey key = {});

}  // namespace runner
