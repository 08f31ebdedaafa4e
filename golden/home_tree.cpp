/*
 * Reads a folder into a flat, sorted list of entries, compares two such lists, and writes one back
 * as a folder. An actual home goes from read_tree through home_as_compared, which takes out the
 * suite's own files and puts paths into placeholder form, and then to tree_difference or
 * blessed_tree. The comparison walks both lists side by side and write_tree creates entries in
 * list order, so both rely on the path order that read_tree sets up.
 */
#include "golden/home_tree.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "golden/golden_compare.hpp"
#include "golden/output_match.hpp"
#include "platform/files/dir_entries.hpp"
#include "platform/files/file_io.hpp"
#include "platform/files/folder_tree.hpp"
#include "platform/files/os_string.hpp"
#include "platform/files/path_kind.hpp"
#include "text/debug_form.hpp"

namespace golden {
namespace {

// Appends everything below `folder` to `tree`, each folder ahead of its contents. `prefix` is the
// path so far, empty at the top or ending in a slash: entry "b" under prefix "a/" becomes "a/b".
// The first error ends the whole read, and the caller then drops the partial tree.
platform::Status read_below(const std::filesystem::path& folder, const std::string& prefix, Tree& tree) {
  auto entries = platform::dir_entries(folder);
  if (!entries) return entries.error();
  for (const platform::DirEntry& entry : entries.value()) {
    const std::filesystem::path path = folder / entry.name;
    TreeEntry item{prefix + text::display_path(entry.name)};
    auto kind = platform::path_kind(path);
    if (!kind) return kind.error();
    switch (kind.value()) {
      case platform::PathKind::Directory: {
        item.kind = EntryKind::Folder;
        // Taken before the move on the next line, which leaves item.path unspecified.
        const std::string below = item.path + "/";
        tree.push_back(std::move(item));
        if (auto read = read_below(path, below, tree); !read) return read;
        continue;
      }
      // A link is recorded by its target text and not entered, so a link that points back up the
      // tree cannot make the recursion endless.
      case platform::PathKind::Link: {
        item.kind = EntryKind::Link;
        auto target = platform::read_link(path);
        if (!target) return target.error();
        item.content = platform::os_string(target.value());
        break;
      }
      case platform::PathKind::Regular: {
        auto bytes = platform::read_file(path);
        if (!bytes) return bytes.error();
        item.content = std::move(bytes).value();
        break;
      }
      case platform::PathKind::Missing:  // gone while it was read
        continue;
      case platform::PathKind::Special:
        item.kind = EntryKind::Special;
        break;
    }
    tree.push_back(std::move(item));
  }
  return {};
}

// Decides whether two entries of the same path match. The golden's content is the pattern, and its
// carriage returns are dropped here because read_tree keeps raw bytes. Folders and special files
// match by kind alone.
bool file_matches(const TreeEntry& golden, const TreeEntry& actual) {
  if (golden.kind != actual.kind) return false;
  switch (golden.kind) {
    case EntryKind::File:
    case EntryKind::Link:
      return matches_golden(drop_carriage_returns(golden.content), actual.content);
    case EntryKind::Folder:
    case EntryKind::Special:
      return true;
  }
  return false;
}

std::string described(const TreeEntry& entry) {
  if (entry.kind == EntryKind::Link) return "link to " + entry.content;
  return std::string(kind_word(entry.kind));
}

}  // namespace

std::string_view kind_word(EntryKind kind) {
  switch (kind) {
    case EntryKind::File: return "file";
    case EntryKind::Folder: return "folder";
    case EntryKind::Link: return "link";
    case EntryKind::Special: return "special file";
  }
  return "file";
}

platform::Result<Tree> read_tree(const std::filesystem::path& folder) {
  Tree tree;
  if (auto read = read_below(folder, "", tree); !read) return read.error();
  // The order of the walk is not enough, since paths compare as whole strings: "a.txt" sorts
  // between "a" and "a/b", as '.' comes before '/'. A folder still comes before what it holds,
  // because its path is a prefix of theirs.
  std::sort(tree.begin(), tree.end(), [](const TreeEntry& a, const TreeEntry& b) { return a.path < b.path; });
  return tree;
}

Tree home_as_compared(Tree home, const std::vector<HomeFile>& home_files, const Placeholders& placeholders) {
  std::erase_if(home, [&](const TreeEntry& entry) {
    return std::any_of(home_files.begin(), home_files.end(), [&](const HomeFile& f) { return f.path == entry.path; });
  });
  // A folder on the way to a home file that holds nothing else now counts as absent.
  for (const HomeFile& file : home_files) {
    // Climbs from the innermost folder outwards. For "x/y/f" it tries "x/y" and then "x", and
    // stops when no slash is left. Inner folders have to go first, or "x" would still seem to hold
    // "x/y".
    for (std::string folder = file.path; folder.find('/') != std::string::npos;) {
      folder.erase(folder.rfind('/'));
      const std::string below = folder + "/";
      const bool holds_more = std::any_of(home.begin(), home.end(), [&](const TreeEntry& e) { return e.path.starts_with(below); });
      // What this folder still holds is also below each folder further out, so the climb can end.
      if (holds_more) break;
      // Only an entry that is a folder is removed; a file or link that took its place stays and is
      // compared.
      std::erase_if(home, [&](const TreeEntry& e) { return e.path == folder && e.kind == EntryKind::Folder; });
    }
  }
  for (TreeEntry& entry : home) {
    if (entry.kind == EntryKind::File) entry.content = replace_paths(drop_carriage_returns(entry.content), placeholders);
    if (entry.kind == EntryKind::Link) entry.content = replace_paths(entry.content, placeholders);
  }
  return home;
}

// Merges the two sorted trees by path. With golden a, c and actual b, c it reports a as missing
// and b as extra, then compares both c. An unsorted tree would give false missing and extra lines.
std::optional<TreeDifference> tree_difference(const Tree& golden, const Tree& actual,
                                              const std::filesystem::path& golden_dir) {
  TreeDifference difference;
  std::size_t g = 0, a = 0;
  while (g < golden.size() || a < actual.size()) {
    if (a == actual.size() || (g < golden.size() && golden[g].path < actual[a].path)) {
      difference.lines += "  missing: " + golden[g].path + " (" + described(golden[g]) + ")\n";
      ++g;
    } else if (g == golden.size() || actual[a].path < golden[g].path) {
      difference.lines += "  extra: " + actual[a].path + " (" + described(actual[a]) + ")\n";
      ++a;
    } else {
      const TreeEntry& want = golden[g++];
      const TreeEntry& got = actual[a++];
      if (file_matches(want, got)) continue;
      // A change of kind or of a link's target fits on one line. What reaches the other branch is
      // a pair of files, since two folders or two special files have already matched.
      if (want.kind != got.kind || want.kind == EntryKind::Link) {
        difference.lines += "  changed: " + got.path + " (golden: " + described(want) + ", actual: " + described(got) + ")\n";
      } else {
        difference.lines += "  changed: " + got.path + "\n";
        const std::string expected = drop_carriage_returns(want.content);
        const Explanation diff =
            line_diff(golden_dir / std::filesystem::path(want.path), expected, keep_wildcards(expected, got.content));
        for (runner::TextMark mark : diff.marks) {
          // Marks count from the start of their own diff, so they are shifted by the text already
          // gathered, before this diff is appended. A mark at 8 after 120 earlier bytes becomes
          // 128.
          mark.offset += difference.diffs.size();
          difference.marks.push_back(mark);
        }
        difference.diffs += diff.text;
      }
    }
  }
  // Each kind of difference adds to `lines`, so empty lines mean that the trees match.
  if (difference.lines.empty()) return std::nullopt;
  return difference;
}

// Starts from a copy of `actual`, so entries found only in the golden disappear and the order of
// `actual` is kept. The map holds views and pointers into `golden`, which must stay unchanged
// while it is in use.
Tree blessed_tree(const Tree& golden, const Tree& actual) {
  std::map<std::string_view, const TreeEntry*> old;
  for (const TreeEntry& entry : golden) old.emplace(entry.path, &entry);
  Tree out = actual;
  for (TreeEntry& entry : out) {
    const auto was = old.find(entry.path);
    // A new path, or one whose kind changed, has no wildcards to carry over and keeps its actual
    // content.
    if (was == old.end() || was->second->kind != entry.kind) continue;
    if (entry.kind == EntryKind::File || entry.kind == EntryKind::Link) {
      entry.content = keep_wildcards(drop_carriage_returns(was->second->content), entry.content);
    }
  }
  return out;
}

// Builds the tree in a sibling folder and swaps it in at the end, so a failure while the entries
// are written leaves `path` as it was. `tree` must list a folder before its contents, as path
// order does.
platform::Status write_tree(const std::filesystem::path& path, const Tree& tree) {
  auto staged = platform::make_sibling_folder(path);
  if (!staged) return staged.error();
  for (const TreeEntry& entry : tree) {
    const std::filesystem::path at = staged.value() / platform::path_from_os_string(entry.path);
    platform::Status written;
    switch (entry.kind) {
      case EntryKind::Folder: written = platform::create_dir_all(at); break;
      case EntryKind::File: written = platform::write_file(at, entry.content); break;
      case EntryKind::Link: written = platform::make_link(platform::path_from_os_string(entry.content), at); break;
      case EntryKind::Special:
        written = platform::IoError::with_message(platform::IoErrorKind::InvalidInput,
                                                  "a special file is never written");
        break;
    }
    if (!written) {
      // Removes the half-built sibling; the error returned is the one from the failed write.
      platform::drop_folder(staged.value());
      return written;
    }
  }
  return platform::replace_folder(path, staged.value());
}

}  // namespace golden
