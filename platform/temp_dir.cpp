/*
 * Keeps one process-wide set of the temporary directories that still have an owner, so that a
 * final sweep can delete whatever is left. Constructing a TempDir adds its path and remove() takes
 * it out, both under the same mutex.
 */
#include "platform/temp_dir.hpp"

#include <system_error>
#include <unordered_set>

namespace platform {
namespace {

// The directories whose TempDir still exists.
struct LiveDirs {
  // Recursive because make_temp_dir_in holds it while the TempDir constructor locks it again.
  std::recursive_mutex mutex;
  std::unordered_set<std::filesystem::path::string_type> paths;
};
LiveDirs& live_dirs() {
  static auto* dirs = new LiveDirs;  // never destroyed: held until the process ends
  return *dirs;
}

}  // namespace

std::unique_lock<std::recursive_mutex> hold_temp_dirs() { return std::unique_lock(live_dirs().mutex); }

TempDir::TempDir(std::filesystem::path path) : path_(std::move(path)) {
  auto lock = hold_temp_dirs();
  live_dirs().paths.insert(path_.native());
}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::move(other.path_);
    // The set is keyed by path, so the entry stays valid under its new owner.
    other.path_.clear();
  }
  return *this;
}

void TempDir::remove() noexcept {
  if (path_.empty()) return;
  {
    auto lock = hold_temp_dirs();
    live_dirs().paths.erase(path_.native());
  }
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  path_.clear();
}

void remove_temp_dirs_for_good() {
  hold_temp_dirs().release();  // never unlocked
  for (const auto& path : live_dirs().paths) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
}

}  // namespace platform
