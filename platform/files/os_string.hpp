#pragma once
// Paths as the byte strings that Command and env_var carry: on POSIX the
// path's own bytes; on Windows WTF-8, the UTF-8 form that also holds an
// unpaired surrogate, so that every UTF-16 path survives the round trip.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {
std::string os_string(const std::filesystem::path& path);
std::filesystem::path path_from_os_string(std::string_view bytes);

#ifdef _WIN32
// UTF-16 from WTF-8, as the Windows API takes strings, and back.
std::wstring wide(std::string_view wtf8);
std::string narrow(std::wstring_view units);
#endif
}  // namespace platform
