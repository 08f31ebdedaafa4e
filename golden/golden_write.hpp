#pragma once
// Writing a golden file, as bless and review do. Golden paths come from the
// repository, so a link is followed only while it leads to a file inside
// the golden folder (goldens shared between cases): a link leading elsewhere
// could make a write overwrite any file of the user's. That, and a golden
// that is not a regular file, are refused with nothing written.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace golden {

// The file that writing the golden at `path` (in `golden_dir`) replaces: the
// golden itself, or the one its link leads to. The error says why it may not
// be written.
base::Result<std::filesystem::path, std::string> golden_target(const std::filesystem::path& path,
                                                               const std::filesystem::path& golden_dir);

// Replaces that file's bytes with `bytes` at once (no half-written golden).
base::Result<void, std::string> write_golden(const std::filesystem::path& path,
                                             const std::filesystem::path& golden_dir, std::string_view bytes);

// "Failed to write <path>: <why>"
std::string write_failure_text(const std::filesystem::path& path, std::string_view why);

}  // namespace golden
