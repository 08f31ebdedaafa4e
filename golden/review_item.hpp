#pragma once
// A golden file that differed, as review offers it.

#include <filesystem>
#include <string>

namespace golden {

struct ReviewItem {
  std::string golden_case;  // "list_empty"
  std::filesystem::path path;
  bool exit_code = false;  // an exit-code file; otherwise standard output
  std::string actual;      // the bytes that accepting writes
};

}  // namespace golden
