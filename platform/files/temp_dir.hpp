#pragma once
// Uniquely named directories under the system's temporary directory, removed
// with everything in them when their handle goes.

#include <filesystem>
#include <mutex>
#include <string>

#include "platform/errors/io_error.hpp"

namespace platform {

// The system's temporary directory (POSIX: TMPDIR when set and not empty,
// else /tmp; Windows: GetTempPathW); a relative value is made absolute
// against the current directory.
std::filesystem::path system_temp_dir();

// Where candidate names come from.
class TempNameSource {
 public:
  virtual ~TempNameSource() = default;
  virtual std::string next() = 0;  // ".tmp" and six of [A-Za-z0-9]
  virtual void reseed() = 0;       // fresh seed from the OS's random source
};

// The default source: a fast per-thread generator.
TempNameSource& thread_name_source();

// Owns a directory; removes its tree when destroyed, ignoring errors. Every
// directory whose handle still exists is known to remove_temp_dirs_for_good.
class TempDir {
 public:
  explicit TempDir(std::filesystem::path path);
  TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  TempDir& operator=(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() { remove(); }

  const std::filesystem::path& path() const { return path_; }

 private:
  void remove() noexcept;
  std::filesystem::path path_;
};

inline constexpr int kTempDirAttempts = 65536;

// Creates a new directory in `base` named by `names`, retrying a taken name
// up to kTempDirAttempts times (reseeding before the fourth attempt). Errors
// wrap a PathError: the candidate that failed, or `base` with "too many
// temporary files exist" when every name was taken.
Result<TempDir> make_temp_dir_in(const std::filesystem::path& base, TempNameSource& names = thread_name_source());
// The same under system_temp_dir().
Result<TempDir> make_temp_dir();

// Held while a directory is made and handed to its TempDir, so that an
// interruption never misses one.
std::unique_lock<std::recursive_mutex> hold_temp_dirs();

// Removes every directory whose TempDir still exists, and keeps new ones from
// being made for the rest of the process's life (make_temp_dir_in then waits
// for good). For an interruption that is about to end the process.
void remove_temp_dirs_for_good();

}  // namespace platform
