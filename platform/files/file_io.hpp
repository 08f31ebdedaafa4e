#pragma once
// Whole-file reads and writes, with the OS's own errors.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/errors/io_error.hpp"

namespace platform {

// Every byte of the file.
Result<std::string> read_file(const std::filesystem::path& path);
// Every byte of a regular file (or one a link leads to); anything else (a
// FIFO, a device, a folder) is refused unread with InvalidInput "it is not
// a regular file". On POSIX the file is opened once and looked at through
// that descriptor, in fewer system calls than a look and a read.
Result<std::string> read_regular_file(const std::filesystem::path& path);
// The first bytes of a file, or all of them.
struct FileStart {
  std::string bytes;
  bool whole = false;      // every byte of the file
  std::uint64_t size = 0;  // the file's size as far as it is known: at least the bytes read
};
// Reads a file a block at a time for as long as `wanted` holds of its size
// (as the system gave it when the file was opened; 0 when it gave none) and
// of the bytes read so far, so that a file too large to be of use is never
// held whole. Room for the whole file is made first when its size is at
// most `reserve`.
Result<FileStart> read_file_while(const std::filesystem::path& path, std::size_t reserve,
                                  const std::function<bool(std::uint64_t size, std::string_view bytes)>& wanted);
// Creates or truncates the file and writes every byte, resuming after
// interrupted or partial writes.
Status write_file(const std::filesystem::path& path, std::string_view bytes);
// Puts `bytes` in the file's place in one step: they go to a new file in the
// same folder first, which is then renamed over the path, so a reader sees
// the old content or the new, never a part. The new file takes the old one's
// permissions; on any error the old file stays as it was and the temporary
// one is removed.
Status replace_file(const std::filesystem::path& path, std::string_view bytes);
// Whether replace_file could write the path now: refuses a directory there,
// and makes and removes a file beside it.
Status check_replaceable(const std::filesystem::path& path);
// Writes `bytes` into an existing device, FIFO or socket as it stands: no
// new file, nothing truncated (a file reached through /dev/stdout is
// appended to). A socket is connected to (on POSIX, a local
// stream or datagram socket).
Status write_into(const std::filesystem::path& path, std::string_view bytes);
// Whether write_into may write there (POSIX: write permission).
Status check_write_into(const std::filesystem::path& path);
// Creates the file if it is missing; an existing one keeps its bytes.
Status touch_file(const std::filesystem::path& path);
// Creates the directory and any missing parents.
Status create_dir_all(const std::filesystem::path& path);
// Whether the path's metadata can be read, following links; any error is no.
bool path_exists(const std::filesystem::path& path);

}  // namespace platform
