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
// writes into it each folder it makes, by name and file identity, before
// anything is written into the folder, and each one it has removed. A run
// that ends its own way, nothing left, removes its record.
//
// All but start_temp_dir_ledger with hold_temp_dirs() held.

#include <filesystem>
#include <string_view>

namespace platform {

// Records, for `program`, the folders made in `base` from now on, after
// removing those that dead runs of `program` left there: each that still
// stands as its run recorded it (the same name and file identity, a folder
// of this user's, not a link). A record whose folders could not all be
// removed stays for a later run. Nothing is recorded when the records
// cannot be kept (a base that cannot be written, a records folder that
// another user could change), and that is no error.
void start_temp_dir_ledger(const std::filesystem::path& base, std::string_view program);

// Notes the folder `dir`, just made, or just removed.
void note_temp_dir_made(const std::filesystem::path& dir) noexcept;
void note_temp_dir_removed(const std::filesystem::path& dir) noexcept;

// The run's end: with no folder left, its record goes, and the records
// folder too when it holds no other run's.
void close_temp_dir_ledger(bool nothing_left) noexcept;

}  // namespace platform
