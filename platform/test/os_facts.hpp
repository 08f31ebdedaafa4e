#pragma once
// What the project's tests expect that differs by platform, side by side.

#include <cstdint>
#include <string_view>

#include "platform/io_error.hpp"

namespace os_facts {
#ifdef _WIN32
inline constexpr std::int32_t kMissingFolderCode = 3;  // ERROR_PATH_NOT_FOUND: a folder on the way is missing
// Creating a file where a folder stands: ERROR_ACCESS_DENIED.
inline constexpr platform::IoErrorKind kFileOverFolderKind = platform::IoErrorKind::PermissionDenied;
// An environment value that is no Unicode text: an unpaired surrogate (WTF-8).
inline constexpr const char* kNotUnicode = "\xED\xA0\x80";
// Digits in GoogleTest's regular expressions (its own simple syntax here).
inline constexpr const char* kDigitsPattern = "\\d+";
// How the test programs of platform/test/children are named.
inline constexpr std::string_view kChildSeparator = "\\", kChildSuffix = ".exe";
// How the `hang` test program can resist its end (a job's end cannot be refused).
inline constexpr std::string_view kHangModes[] = {"sleep", "grandchild"};
#else
inline constexpr std::int32_t kMissingFolderCode = 2;  // ENOENT
inline constexpr platform::IoErrorKind kFileOverFolderKind = platform::IoErrorKind::IsADirectory;  // EISDIR
inline constexpr const char* kNotUnicode = "\xFF";
inline constexpr const char* kDigitsPattern = "[0-9]+";  // POSIX extended syntax
inline constexpr std::string_view kChildSeparator = "/", kChildSuffix = "";
inline constexpr std::string_view kHangModes[] = {"sleep", "grandchild", "ignore-term"};
#endif
}  // namespace os_facts
