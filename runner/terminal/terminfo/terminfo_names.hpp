#pragma once
// Short names of the standard terminfo capabilities, in compiled-file order.

#include <array>
#include <cstddef>
#include <string_view>

namespace runner {

inline constexpr std::size_t kStandardFlagCount = 44;
inline constexpr std::size_t kStandardNumberCount = 39;
inline constexpr std::size_t kStandardStringCount = 414;

extern const std::array<std::string_view, kStandardFlagCount> kStandardFlagNames;
extern const std::array<std::string_view, kStandardNumberCount> kStandardNumberNames;
extern const std::array<std::string_view, kStandardStringCount> kStandardStringNames;

}  // namespace runner
