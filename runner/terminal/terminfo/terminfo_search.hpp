#pragma once
// Where a terminal's compiled description is found: the directories named
// by TERMINFO and TERMINFO_DIRS, else the user's own and the system's.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/terminal/terminfo/terminfo_reader.hpp"

namespace runner {

struct TerminfoSearch {
  std::optional<std::string> terminfo;        // TERMINFO
  std::optional<std::string> terminfo_dirs;   // TERMINFO_DIRS
  std::optional<std::filesystem::path> home;  // the user's home directory

  static TerminfoSearch from_environment();
};

// The directories to search, in order.
std::vector<std::filesystem::path> terminfo_directories(const TerminfoSearch& search);

// The first of <dir>/<c>/<name> and <dir>/<hex of c>/<name> that exists, in
// the first directory that has one (c being the name's first character).
// Names that could leave the directory ("..", "a/b") are never looked up.
std::optional<std::filesystem::path> find_terminfo_file(std::string_view name, const TerminfoSearch& search);

// The description in the file that `find_terminfo_file` names; no other file
// is tried when that one cannot be read.
std::optional<TerminalDescription> load_terminal_description(std::string_view name, const TerminfoSearch& search);

}  // namespace runner
