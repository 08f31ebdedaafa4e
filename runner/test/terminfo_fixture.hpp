#pragma once
// Test helpers for terminal descriptions: temporary folders, real database
// entries, and entries compiled with tic.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support/scratch_dir.hpp"

namespace terminfo_fixture {

inline test_support::ScratchDir temp_dir() { return test_support::ScratchDir("jux_terminfo_"); }

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A compiled entry of Debian's database (ncurses-base).
inline std::filesystem::path database_entry(const std::string& name) {
  for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    const auto path = std::filesystem::path(dir) / name.substr(0, 1) / name;
    if (std::filesystem::exists(path)) return path;
  }
  throw std::runtime_error("no database entry " + name + " (install ncurses-base)");
}

// Compiles terminfo source with tic into <dir>/<c>/<name>; returns the file.
inline std::filesystem::path compile_entry(const std::filesystem::path& dir, const std::string& name,
                                           const std::string& source) {
  const auto src = dir / (name + ".src");
  write_bytes(src, source);
  const std::string command = "tic -x -o '" + dir.string() + "' '" + src.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("tic failed for " + name);
  return dir / name.substr(0, 1) / name;
}

}  // namespace terminfo_fixture
