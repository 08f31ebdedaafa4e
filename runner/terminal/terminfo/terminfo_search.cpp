/*
 * Maps a terminal name to its compiled description on disk. The environment is read once into a
 * plain struct, which callers can also fill by hand; from it comes an ordered directory list, and
 * the name's first character picks the subdirectory to probe. The first file that exists is handed
 * to the reader.
 */
#include "runner/terminal/terminfo/terminfo_search.hpp"

#include <cstdio>
#include <system_error>

#include "platform/this_process/env.hpp"
#include "platform/this_process/home_dir.hpp"
#include "text/utf8.hpp"

namespace runner {
namespace {

constexpr const char* kDefaultDir = "/usr/share/terminfo";
constexpr const char* kSystemDirs[] = {"/etc/terminfo", "/lib/terminfo", kDefaultDir, "/boot/system/data/terminfo"};

bool is_safe_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

TerminfoSearch TerminfoSearch::from_environment() {
  return {platform::env_var("TERMINFO"), platform::env_var("TERMINFO_DIRS"), platform::home_dir()};
}

std::vector<std::filesystem::path> terminfo_directories(const TerminfoSearch& search) {
  std::vector<std::filesystem::path> dirs;
  if (search.terminfo) dirs.emplace_back(*search.terminfo);
  // TERMINFO_DIRS, when set, replaces both the home and the system directories; TERMINFO stays in
  // front either way.
  if (search.terminfo_dirs) {
    std::string_view rest = *search.terminfo_dirs;
    for (;;) {
      const auto colon = rest.find(':');
      const auto entry = rest.substr(0, colon);
      // An empty entry stands for the default directory: ":/a" gives the default and then "/a",
      // and an empty variable gives the default alone.
      dirs.emplace_back(entry.empty() ? std::string_view(kDefaultDir) : entry);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  } else {
    if (search.home) dirs.push_back(*search.home / ".terminfo");
    for (const char* dir : kSystemDirs) dirs.emplace_back(dir);
  }
  return dirs;
}

std::optional<std::filesystem::path> find_terminfo_file(std::string_view name, const TerminfoSearch& search) {
  if (!is_safe_name(name)) return std::nullopt;
  const auto first = text::decode_step(name);
  const std::string letter(name.substr(0, first.length));
  char hex[16];
  // For "xterm" the two subdirectories are "x" and "78".
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(first.code_point));
  const std::filesystem::path file{std::string(name)};
  // With an error code, exists reports a failed check as false instead of throwing, so an
  // unreadable directory is passed over.
  std::error_code ec;
  for (const auto& dir : terminfo_directories(search)) {
    if (!std::filesystem::exists(dir, ec)) continue;
    for (const auto& candidate : {dir / letter / file, dir / hex / file}) {
      if (std::filesystem::exists(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

std::optional<TerminalDescription> load_terminal_description(std::string_view name, const TerminfoSearch& search) {
  auto path = find_terminfo_file(name, search);
  if (!path) return std::nullopt;
  return read_terminal_description(*path);
}

}  // namespace runner
