#pragma once
// How executables are named on the platform built for.

#include <string_view>

namespace platform {
// The file extension of executables, without the dot; empty where there is none.
#ifdef _WIN32
inline constexpr std::string_view kExecutableExtension = "exe";
#else
inline constexpr std::string_view kExecutableExtension = "";
#endif
}  // namespace platform
