#pragma once
// The throw-away home folder a scenario runs the tool in.

#include <filesystem>
#include <string_view>

#include "platform/files/temp_dir.hpp"

namespace golden {

// A path inside a sandbox home, with the queries the scenarios make on it.
class HomePath {
 public:
  explicit HomePath(std::filesystem::path path) : path_(std::move(path)) {}
  HomePath join(std::string_view relative) const { return HomePath(path_ / relative); }
  // Whether its metadata can be read, following links.
  bool exists() const;
  const std::filesystem::path& native() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Owns the folder; removes it with everything in it when released.
class SandboxHome {
 public:
  explicit SandboxHome(platform::TempDir dir) : dir_(std::move(dir)) {}
  HomePath path() const { return HomePath(dir_.path()); }
  const std::filesystem::path& dir() const { return dir_.path(); }
  // What a tool run in it leaves running is ended before it goes.
  const platform::TempDir& folder() const { return dir_; }

 private:
  platform::TempDir dir_;
};

}  // namespace golden
