/*
 * Makes and reads symbolic links, and puts a finished folder tree in another's place. A caller
 * gets an empty folder from make_sibling_folder, fills it, then hands it to replace_folder or
 * drop_folder; the temporary-file notes follow it through each step.
 */
#include "platform/files/folder_tree.hpp"

#include <system_error>

#include "platform/files/detail/folder_swap.hpp"
#include "platform/files/temp_dir.hpp"
#include "platform/files/temp_files.hpp"

namespace platform {
namespace {
IoError from(const std::error_code& error) { return IoError::os(error.value()); }
}  // namespace

Result<std::filesystem::path> read_link(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path target = std::filesystem::read_symlink(path, error);
  if (error) return from(error);
  return target;
}

Status make_link(const std::filesystem::path& target, const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_symlink(target, path, error);
  if (error) return from(error);
  return {};
}

Result<std::filesystem::path> make_sibling_folder(const std::filesystem::path& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = path;
    candidate.replace_filename("." + path.filename().string() + "." + thread_name_source().next().substr(4));
    // Noted as it is made, so that an interruption never misses it.
    auto files = hold_temp_files();
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      note_temp_file(candidate);
      return candidate;
    }
    // No folder made and no error means that the name is taken by a folder, so the next round
    // tries another name.
    if (error) return from(error);
  }
  return IoError::from_kind(IoErrorKind::AlreadyExists);
}

void drop_folder(const std::filesystem::path& staged) noexcept {
  auto files = hold_temp_files();
  std::error_code ignored;
  std::filesystem::remove_all(staged, ignored);
  forget_temp_file(staged);
}

Status replace_folder(const std::filesystem::path& path, const std::filesystem::path& staged) {
  Status status;
  {
    auto files = hold_temp_files();
    std::error_code error;
    // The link itself is looked at, so a link that leads to nothing still counts as there.
    const bool there = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    if (!there) {
      std::filesystem::rename(staged, path, error);
      if (error) status = from(error);
      else forget_temp_file(staged);
    } else {
      // Afterwards `staged` holds the old tree, still noted, and goes below.
      status = swap_folders(path, staged);
    }
  }
  // This comes after the block because drop_folder takes its own hold. It removes the old tree
  // after a swap, the new one after an error, and finds nothing after a plain rename.
  drop_folder(staged);
  return status;
}

}  // namespace platform
