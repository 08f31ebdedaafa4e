#pragma once
// Where the suite finds its golden files and the tool under test.

#include <filesystem>
#include <string>

#include "golden/project_root.hpp"

namespace golden {

// <root>/tests/golden/jux
std::filesystem::path golden_dir();
// <root>/target/debug/jux (jux.exe on Windows); whether it exists is not checked.
std::filesystem::path default_tool_path();
// JUX_BINARY when it is set and valid UTF-8 (an empty value included), else
// the default tool path. Read on every call.
std::filesystem::path tool_path();
// The path as UTF-8 text (U+FFFD for what is not text), backslashes made forward.
std::string slashed(const std::filesystem::path& path);

}  // namespace golden
