#include "platform/files/detail/temp_dir_ledger.hpp"

#include <cctype>
#include <cstdio>
#include <map>
#include <new>
#include <system_error>

#include "platform/files/detail/temp_dir_ledger_os.hpp"
#include "platform/files/detail/temp_dir_os.hpp"
#include "platform/files/remove_tree.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Ledger {
  fs::path base;
  fs::path records;  // the records folder
  std::unique_ptr<Record> record;  // this run's, once it has made a folder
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

void remove_what_dead_runs_left() {
  const std::unique_ptr<RecordsFolder> folder = RecordsFolder::open(g_ledger.records, false);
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
    if (all_gone) record->remove();
  }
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
    g_ledger.record = Record::create(*folder, std::to_string(this_process_id()) + suffix);
    if (g_ledger.record) return true;
  }
  return false;
}

bool recorded_here(const fs::path& dir) {
  return g_ledger.started && !g_ledger.failed && g_ledger.base / dir.filename() == dir;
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

void note_temp_dir_made(const fs::path& dir) noexcept {
  if (!recorded_here(dir)) return;
  try {
    if (!g_ledger.record && !open_record()) {
      g_ledger.failed = true;
      return;
    }
    const std::optional<FolderIdentity> identity = own_folder(dir);
    if (!identity) return;
    (void)g_ledger.record->append("+" + dir.filename().string() + " " + std::to_string(identity->volume) + " " +
                                  std::to_string(identity->index) + "\n");
  } catch (const std::bad_alloc&) {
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
  if (!g_ledger.record || !nothing_left) return;
  g_ledger.record->remove();
  g_ledger.record.reset();
  std::error_code only_when_empty;
  fs::remove(g_ledger.records, only_when_empty);
}

}  // namespace platform
