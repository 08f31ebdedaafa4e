#pragma once
// The ledger of a run's temporary folders, so that the folders that a run
// leaves when it dies where nothing of it can clean up (SIGKILL, the OOM
// killer, a crash) are removed by the next run of the same program.
//
// The records of one program live in a folder of their own in the base
// (the system's temporary directory): ".<program>-<user id>.runs" on POSIX,
// ".<program>.runs" on Windows, a folder of this user's alone. Each run
// that makes a folder there keeps one record in it, locked for as long as
// the run lives (the lock goes with the process, however it ends), and
// writes into it each folder it makes, by name and file identity, and each
// one it has removed. A folder is made first in the records folder, beside
// the record ("<record>.new"), recorded, and then moved into place without
// replacing anything, so that no moment exists in which it stands in the
// base unrecorded. A run that ends its own way, nothing left, removes its
// record.
//
// All but start_temp_dir_ledger with hold_temp_dirs() held.

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/errors/io_error.hpp"

namespace platform {

// Records, for `program`, the folders made in `base` from now on, after
// removing those that dead runs of `program` left there: each that still
// stands as its run recorded it (the same name and file identity, a folder
// of this user's, not a link). A record whose folders could not all be
// removed stays for a later run. Nothing is recorded when the records
// cannot be kept (a base that cannot be written, a records folder that
// another user could change), and that is no error.
void start_temp_dir_ledger(const std::filesystem::path& base, std::string_view program);

// Makes the folder `dir` in the base, recorded, as above: success, or the
// making's error (AlreadyExists when the name is taken). None when the
// ledger does not record it (not in the base, no records kept, a system
// that cannot move a folder without replacing): the caller makes it then.
std::optional<Status> make_recorded_dir(const std::filesystem::path& dir) noexcept;
// Notes the folder `dir`, just removed.
void note_temp_dir_removed(const std::filesystem::path& dir) noexcept;

// The run's end: with no folder left, its record goes, and the records
// folder too when it holds no other run's.
void close_temp_dir_ledger(bool nothing_left) noexcept;

}  // namespace platform
