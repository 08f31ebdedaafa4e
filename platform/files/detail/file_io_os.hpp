#pragma once
// What the whole-file functions ask of the system, under the reads, writes
// and replacements that file_io.cpp writes once for both: opening a file in
// one of a few ways, its size, its permissions handed on, flushing it to
// disk, renaming and removing. Each system implements this in
// file_io_os_<system>.cpp.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/errors/io_error.hpp"
#include "platform/handle.hpp"

namespace platform {

enum class OpenFor {
  Read,           // an existing file
  WriteTruncate,  // created, or emptied when it exists
  WriteNew,       // created; an error of kind AlreadyExists when the name is taken
  WriteExisting,  // as it stands, appended to: a device, a FIFO, a socket
  Touch,          // created when missing, else left as it is
};
// Opens `path` for `use`, the handle not inherited by children; POSIX
// resumes an open that a signal interrupted and connects to a local socket
// for WriteExisting.
Result<Handle> open_file(const std::filesystem::path& path, OpenFor use);

// Opens a regular file (or one a link leads to) for reading; anything else
// (a FIFO, a device, a folder) is refused unopened or unread, with
// InvalidInput "it is not a regular file". POSIX looks at what it opened,
// without waiting for a FIFO's writer; Windows looks first.
Result<Handle> open_regular(const std::filesystem::path& path);

// The size of the open file, for the room to reserve; 0 when unknown.
std::size_t file_size_hint(NativeHandle file);

// Gives the open file the permissions of the one at `path`, when there is
// one and the system carries them over by hand (POSIX: its mode bits).
Status take_permissions(NativeHandle file, const std::filesystem::path& path);

// Every byte written to the open file on disk.
Status flush_to_disk(NativeHandle file);

// Puts the closed file `from` in the place of `to` in one step.
Status rename_over(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file, ignoring errors.
void remove_file(const std::filesystem::path& path) noexcept;

// The error that replacing a directory at `path` gives on this system, or
// success when none stands there.
Status refuse_directory(const std::filesystem::path& path);

// This process's id, which names its temporary files.
std::uint32_t this_process_id();

}  // namespace platform
