#include "platform/files/detail/temp_dir_ledger.hpp"

#include <cctype>
#include <cstdio>
#include <map>
#include <new>
#include <system_error>

#include "platform/files/detail/file_io_os.hpp"
#include "platform/files/detail/temp_dir_ledger_os.hpp"
#include "platform/files/detail/temp_dir_os.hpp"
#include "platform/files/remove_tree.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A folder being made is first made here, beside its run's record.
constexpr std::string_view kNewSuffix = ".new";

struct Ledger {
  fs::path base;
  fs::path records;  // the records folder
  std::unique_ptr<Record> record;  // this run's, once it has made a folder
  fs::path next;     // beside the record: the next folder, until it moves into place
  std::optional<FolderIdentity> next_identity;  // once made
  bool started = false;
  bool failed = false;  // records cannot be kept: none is tried again
};
// Made before main and never destroyed: used until the process ends.
Ledger& g_ledger = *new Ledger;

std::string records_folder_name(std::string_view program) {
  std::string name = ".";
  for (char c : program.substr(0, 64)) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    name += plain ? c : '_';
  }
  return name + user_suffix() + ".runs";
}

bool one_name(std::string_view name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The folders that a record says are still there: lines "+<name> <volume>
// <index>" for a folder made and "-<name>" for one removed. A line that is
// not of either form (a write cut short) is passed over.
std::map<std::string, FolderIdentity> standing(std::string_view text) {
  std::map<std::string, FolderIdentity> folders;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.size() < 2) continue;
    const char mark = line.front();
    line.remove_prefix(1);
    if (mark == '-') {
      if (one_name(line)) folders.erase(std::string(line));
      continue;
    }
    const std::size_t blank = line.find(' ');
    if (mark != '+' || blank == std::string_view::npos) continue;
    const std::string name(line.substr(0, blank));
    unsigned long long volume = 0, index = 0;
    char rest = 0;
    if (!one_name(name) ||
        std::sscanf(std::string(line.substr(blank + 1)).c_str(), "%llu %llu%c", &volume, &index, &rest) != 2) {
      continue;
    }
    folders[name] = {volume, index};
  }
  return folders;
}

// The records folder, when it holds no record any more (a run that is
// making one then makes the folder again).
void remove_records_folder_when_empty() {
  std::error_code only_when_empty;
  fs::remove(g_ledger.records, only_when_empty);
}

void remove_what_dead_runs_left() {
  std::unique_ptr<RecordsFolder> folder = RecordsFolder::open(g_ledger.records, false);
  if (!folder) return;
  for (const std::string& name : folder->names()) {
    const std::unique_ptr<Record> record = Record::take_dead(*folder, name);
    if (!record) continue;
    const std::optional<std::string> text = record->read_all();
    if (!text) continue;
    bool all_gone = true;
    for (const auto& [dir, identity] : standing(*text)) {
      const fs::path path = g_ledger.base / dir;
      // Gone, or no longer that folder: not the dead run's to remove.
      if (own_folder(path) != identity) continue;
      if (!remove_tree(path)) all_gone = false;
    }
    // A folder it was making and had not moved into place.
    const fs::path next = folder->path() / (name + std::string(kNewSuffix));
    if (own_folder(next) && !remove_tree(next)) all_gone = false;
    if (all_gone) record->remove();
  }
  folder.reset();
  remove_records_folder_when_empty();
}

// This run's record, made at its first folder. A records folder that
// another run found empty and removed meanwhile is made again.
bool open_record() {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::unique_ptr<RecordsFolder> folder = RecordsFolder::open(g_ledger.records, true);
    if (!folder) return false;
    std::uint64_t random = 0;
    (void)os_random(random);
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "-%08llx", static_cast<unsigned long long>(random & 0xffffffffu));
    const std::string name = std::to_string(this_process_id()) + suffix;
    g_ledger.record = Record::create(*folder, name);
    if (g_ledger.record) {
      g_ledger.next = folder->path() / (name + std::string(kNewSuffix));
      return true;
    }
  }
  return false;
}

bool recorded_here(const fs::path& dir) {
  return g_ledger.started && !g_ledger.failed && g_ledger.base / dir.filename() == dir;
}

// Records cannot be kept after all (a record that cannot be written, a
// file system that cannot move a folder without replacing): folders are
// made in place, unrecorded, from now on.
std::nullopt_t give_up() noexcept {
  if (g_ledger.next_identity) (void)remove_tree(g_ledger.next);
  g_ledger.next_identity.reset();
  g_ledger.failed = true;
  return std::nullopt;
}

}  // namespace

void start_temp_dir_ledger(const fs::path& base, std::string_view program) {
  g_ledger.base = base;
  g_ledger.records = base / records_folder_name(program);
  try {
    remove_what_dead_runs_left();
  } catch (const std::bad_alloc&) {
  }
  g_ledger.started = true;
}

std::optional<Status> make_recorded_dir(const fs::path& dir) noexcept {
  if (!recorded_here(dir)) return std::nullopt;
  try {
    if (!g_ledger.record && !open_record()) return give_up();
    // Made once, and moved into place under the first name not taken.
    if (!g_ledger.next_identity) {
      if (Status made = create_one_dir(g_ledger.next); !made) return made;
      g_ledger.next_identity = own_folder(g_ledger.next);
      if (!g_ledger.next_identity) return give_up();
    }
    const std::string name = dir.filename().string();
    if (!g_ledger.record->append("+" + name + " " + std::to_string(g_ledger.next_identity->volume) + " " +
                                 std::to_string(g_ledger.next_identity->index) + "\n")) {
      return give_up();
    }
    Status moved = move_folder_no_replace(g_ledger.next, dir);
    if (moved) {
      g_ledger.next_identity.reset();
      return moved;
    }
    (void)g_ledger.record->append("-" + name + "\n");
    if (moved.error().kind() == IoErrorKind::AlreadyExists) return moved;
    return give_up();
  } catch (const std::bad_alloc&) {
    return give_up();
  }
}

void note_temp_dir_removed(const fs::path& dir) noexcept {
  if (!recorded_here(dir) || !g_ledger.record) return;
  try {
    (void)g_ledger.record->append("-" + dir.filename().string() + "\n");
  } catch (const std::bad_alloc&) {
  }
}

void close_temp_dir_ledger(bool nothing_left) noexcept {
  if (!g_ledger.record) return;
  if (g_ledger.next_identity && remove_tree(g_ledger.next)) g_ledger.next_identity.reset();
  if (!nothing_left || g_ledger.next_identity) return;
  g_ledger.record->remove();
  g_ledger.record.reset();
  remove_records_folder_when_empty();
}

}  // namespace platform
