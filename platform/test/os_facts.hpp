#pragma once
// What the project's tests expect that differs by platform, side by side.

#include <cstdint>
#include <utility>
#include <string_view>

#include "platform/errors/io_error.hpp"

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
// Exit codes given and read back: the signed reading of the unsigned 32-bit code.
inline constexpr std::pair<const char*, std::int32_t> kExitCodes[] = {
    {"0", 0}, {"3", 3}, {"101", 101}, {"3221225786", -1073741510}, {"4294967295", -1}};
// Names are the same whatever their case: this one replaces JUX_PROCESS_TEST_REPLACED.
inline constexpr const char* kReplacedName = "jux_process_test_replaced";
inline constexpr std::int32_t kMissingFileCode = 2;  // ERROR_FILE_NOT_FOUND
inline constexpr const char* kMissingFolder = "Z:\\nonexistent";
inline constexpr char kPathListSeparator = ';';
#else
inline constexpr std::int32_t kMissingFolderCode = 2;  // ENOENT
inline constexpr platform::IoErrorKind kFileOverFolderKind = platform::IoErrorKind::IsADirectory;  // EISDIR
inline constexpr const char* kNotUnicode = "\xFF";
inline constexpr const char* kDigitsPattern = "[0-9]+";  // POSIX extended syntax
inline constexpr std::string_view kChildSeparator = "/", kChildSuffix = "";
inline constexpr std::string_view kHangModes[] = {"sleep", "grandchild", "session", "ignore-term"};
inline constexpr std::pair<const char*, std::int32_t> kExitCodes[] = {{"0", 0}, {"3", 3}, {"101", 101}, {"255", 255}};
inline constexpr const char* kReplacedName = "JUX_PROCESS_TEST_REPLACED";
inline constexpr std::int32_t kMissingFileCode = 2;  // ENOENT
inline constexpr const char* kMissingFolder = "/nonexistent";
inline constexpr char kPathListSeparator = ':';
#endif
}  // namespace os_facts
