#pragma once
// The names in one folder.

#include <filesystem>
#include <vector>

#include "platform/errors/io_error.hpp"

namespace platform {

struct DirEntry {
  std::filesystem::path name;  // the last part of the path
  bool is_dir = false;         // a folder, or a link to one
};

// Every entry of `dir` but "." and "..", in no set order.
Result<std::vector<DirEntry>> dir_entries(const std::filesystem::path& dir);

}  // namespace platform
