#pragma once
// Temporary files that live beside their targets while they are written (a
// file replaced in one step is written first as ".<name>.<pid>-<n>"). Each is
// known from its creation until it has been renamed or removed, so that an
// interruption can remove it instead of leaving it in the user's folder.

#include <filesystem>
#include <mutex>
#include <utility>

namespace platform {

// Held from just before a temporary file is created until it is noted, and
// from its rename or removal until it is forgotten.
std::unique_lock<std::mutex> hold_temp_files();

// Both with hold_temp_files() held. The same path may be noted again only
// after it was forgotten.
void note_temp_file(const std::filesystem::path& path);
void forget_temp_file(const std::filesystem::path& path);

// Removes every noted file and keeps new ones from being made for the rest
// of the process's life (hold_temp_files then waits for good). For an end of
// the run that is about to end the process.
void remove_temp_files_for_good();

// Forgets a noted file when it goes: declare it once the file is noted, so
// that it goes after the file's rename or removal.
class ForgetTempFile {
 public:
  explicit ForgetTempFile(std::filesystem::path path) : path_(std::move(path)) {}
  ForgetTempFile(const ForgetTempFile&) = delete;
  ForgetTempFile& operator=(const ForgetTempFile&) = delete;
  ~ForgetTempFile() {
    auto files = hold_temp_files();
    forget_temp_file(path_);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace platform
