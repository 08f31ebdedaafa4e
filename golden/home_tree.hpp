#pragma once
// The files a tool wrote into its sandbox home, held whole against a
// golden folder <case>.home/: every file, folder and link, missing or
// extra, each file's content as a scenario's standard output is held
// (placeholders, wildcards, line ends), each link's target with its paths
// replaced by placeholders.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "golden/placeholders.hpp"
#include "golden/suite_description.hpp"
#include "runner/core/text_marks.hpp"
#include "platform/errors/io_error.hpp"

namespace golden {

enum class EntryKind { File, Folder, Link, Special };

struct TreeEntry {
  std::string path;      // relative, with forward slashes
  EntryKind kind = EntryKind::File;
  std::string content;   // a file's bytes, or where a link leads
};
// In path order.
using Tree = std::vector<TreeEntry>;

// What stands below `folder`; special files (FIFOs, devices) are named, never read.
platform::Result<Tree> read_tree(const std::filesystem::path& folder);

// A sandbox home's tree as it is compared: without the suite's own home
// files, and without the folders that held only them; files as bless
// writes them (placeholders, LF line ends), link targets with placeholders.
Tree home_as_compared(Tree home, const std::vector<HomeFile>& home_files, const Placeholders& placeholders);

struct TreeDifference {
  std::string lines;  // "  missing: a/b (file)\n" ...
  std::string diffs;  // the line diffs of the files that differ
  runner::TextMarks marks;  // their changed characters, within `diffs`
};
// Nothing when `actual` matches `golden` (a golden tree as read_tree gives
// it; `golden_dir` names it in the diffs).
std::optional<TreeDifference> tree_difference(const Tree& golden, const Tree& actual,
                                              const std::filesystem::path& golden_dir);

// What bless writes for `actual` in place of `golden`: each file's content
// keeps the wildcards that the golden's file of that path matched through.
Tree blessed_tree(const Tree& golden, const Tree& actual);

// Writes `tree` (no special files) as the folder `path` in one step: made
// beside it, then put in its place.
platform::Status write_tree(const std::filesystem::path& path, const Tree& tree);

std::string_view kind_word(EntryKind kind);

}  // namespace golden
