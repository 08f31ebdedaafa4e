#pragma once
// A path as a shell or a settings file sees it on every system.

#include <filesystem>
#include <string>

namespace golden {

// The path as UTF-8 text (U+FFFD for what is not text), backslashes made forward.
std::string slashed(const std::filesystem::path& path);

// `path` with the system's executable extension (".exe" on Windows, none elsewhere).
std::filesystem::path executable(std::filesystem::path path);

}  // namespace golden
