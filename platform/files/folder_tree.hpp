#pragma once
// Symbolic links, and folders written whole: a tree is made beside its
// place and put there in one step, so that a reader (or an interruption)
// meets the old tree or the new one, never a part.

#include <filesystem>

#include "platform/errors/io_error.hpp"

namespace platform {

// Where the link at `path` leads, as it is written.
Result<std::filesystem::path> read_link(const std::filesystem::path& path);
// A symbolic link at `path` leading to `target` (on Windows a file link).
Status make_link(const std::filesystem::path& target, const std::filesystem::path& path);

// A new empty folder beside `path` (".<name>.<random>"), noted as a
// temporary file (temp_files.hpp) until replace_folder takes it or
// drop_folder removes it, so that an interruption removes it too.
Result<std::filesystem::path> make_sibling_folder(const std::filesystem::path& path);
// Puts the folder `staged` (from make_sibling_folder) in the place of
// `path`, which is missing or a folder, in one step: on Linux the two are
// exchanged at once; on Windows the old one is moved aside and the new one
// in while an interruption waits. The old tree is then removed. On an error
// `path` is as it was and `staged` is removed.
Status replace_folder(const std::filesystem::path& path, const std::filesystem::path& staged);
// Removes a folder from make_sibling_folder with all it holds.
void drop_folder(const std::filesystem::path& staged) noexcept;

}  // namespace platform
