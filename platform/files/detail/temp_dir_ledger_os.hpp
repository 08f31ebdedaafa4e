#pragma once
// What the ledger of temporary folders (temp_dir_ledger.hpp) asks of the OS:
// a folder's identity, a folder of this user's alone, and record files that
// their run holds locked while it lives.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors/io_error.hpp"

namespace platform {

// Which file a folder is, as long as it exists (POSIX: device and inode;
// Windows: volume serial number and file index).
struct FolderIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FolderIdentity&) const = default;
};

// The identity of the folder at `path` when it is one of this user's and
// not a link; none otherwise.
std::optional<FolderIdentity> own_folder(const std::filesystem::path& path);

// The part of the records folder's name that tells users apart: "-<uid>"
// on POSIX, where the temporary directory is shared; nothing on Windows.
std::string user_suffix();

// Moves the folder `from` to `to` on the same file system, failing with
// AlreadyExists when something stands at `to` (never replacing it), and
// with Unsupported when the file system cannot move so.
Status move_folder_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

// A folder of records, open.
class RecordsFolder {
 public:
  // Opens it, making it first with `make`. None when it is missing, cannot
  // be made, or is not this user's alone (a link, another owner, room for
  // others to write).
  static std::unique_ptr<RecordsFolder> open(const std::filesystem::path& path, bool make);
  virtual ~RecordsFolder() = default;
  const std::filesystem::path& path() const { return path_; }
  // The names of its files.
  virtual std::vector<std::string> names() const = 0;

 protected:
  explicit RecordsFolder(std::filesystem::path path) : path_(std::move(path)) {}

 private:
  std::filesystem::path path_;
};

// One run's record, held locked.
class Record {
 public:
  // A new record of this process's, made and locked; none when it cannot
  // be (the name taken: another try takes another name).
  static std::unique_ptr<Record> create(const RecordsFolder& folder, const std::string& name);
  // The record `name` of a run that is gone, locked now by this process;
  // none while its run lives (or when it cannot be read).
  static std::unique_ptr<Record> take_dead(const RecordsFolder& folder, const std::string& name);
  virtual ~Record() = default;

  // Adds a line at the end, in one write.
  virtual bool append(std::string_view line) = 0;
  // What it holds, up to a bound.
  virtual std::optional<std::string> read_all() = 0;
  // Removes it while it is locked; it stays open and locked until destroyed.
  virtual void remove() = 0;
};

}  // namespace platform
