#pragma once
// How the platform built for names files.

#include <string_view>

namespace platform {
#ifdef _WIN32
// The file extension of executables, without the dot; empty where there is none.
inline constexpr std::string_view kExecutableExtension = "exe";
// The separator of path components, also in the source paths that
// failure locations name.
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr std::string_view kExecutableExtension = "";
inline constexpr char kPathSeparator = '/';
#endif
}  // namespace platform
