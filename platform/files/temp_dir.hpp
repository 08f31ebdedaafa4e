#pragma once
// Uniquely named directories under the system's temporary directory, removed
// with everything in them when their handle goes.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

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

// Owns a directory; removes its tree when destroyed. Its tenants (what
// must end before it can go: programs still running in it) are ended
// first; a removal that fails is tried again, and one that still fails
// keeps the directory known to remove_temp_dirs_for_good, which tries once
// more. Every directory whose handle still exists is known there too.
class TempDir {
 public:
  // Something that must end before the directory is removed. Ended once,
  // on the thread that removes the directory.
  class Tenant {
   public:
    virtual ~Tenant() = default;
    virtual void end() noexcept = 0;
  };

  explicit TempDir(std::filesystem::path path);
  TempDir(TempDir&& other) noexcept;
  TempDir& operator=(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  // Empty once moved from.
  const std::filesystem::path& path() const;
  // Hands over a tenant, to be ended before the directory goes. Any thread.
  void add_tenant(std::unique_ptr<Tenant> tenant) const;

 private:
  struct State;
  void remove() noexcept;
  std::unique_ptr<State> state_;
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

// From now on the directories that make_temp_dir makes are recorded for
// `program` (a name of letters, digits, '.', '_' and '-'), after the
// directories that dead runs of `program` left (killed where nothing could
// clean up) have been removed: only those that such a run made and that
// still stand as it made them, never one of another program's or of a run
// still going (detail/temp_dir_ledger.hpp). Once per process, before the
// first directory.
void record_temp_dirs(std::string_view program);

// A directory that could not be removed, and the error that says why.
struct TempDirLeft {
  std::filesystem::path path;
  IoError error;
};

// Removes every directory still known (its TempDir exists, or its removal
// failed), and keeps new ones from being made for the rest of the process's
// life (make_temp_dir_in then waits for good). Gives those that could not
// be removed. For the end of a run, about to end the process, once what
// was running in them has ended.
std::vector<TempDirLeft> remove_temp_dirs_for_good();

}  // namespace platform
