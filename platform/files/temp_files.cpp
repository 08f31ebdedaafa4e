#include "platform/files/temp_files.hpp"

#include <system_error>
#include <unordered_set>

namespace platform {
namespace {

struct LiveFiles {
  std::mutex mutex;
  std::unordered_set<std::filesystem::path::string_type> paths;
};
// Made before main and never destroyed: held until the process ends, and
// there when memory has run out and the end of a run wants it.
LiveFiles& g_live_files = *new LiveFiles;
LiveFiles& live_files() { return g_live_files; }

}  // namespace

std::unique_lock<std::mutex> hold_temp_files() { return std::unique_lock(live_files().mutex); }

void note_temp_file(const std::filesystem::path& path) { live_files().paths.insert(path.native()); }

void forget_temp_file(const std::filesystem::path& path) { live_files().paths.erase(path.native()); }

void remove_temp_files_for_good() {
  hold_temp_files().release();  // never unlocked
  for (const auto& path : live_files().paths) {
    // A writer may still hold it open: removal takes the name away all the
    // same (on Windows once the writer closes it), and the writer's rename
    // then fails, leaving the target as it was.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);  // a folder written whole, too
  }
}

}  // namespace platform
