#pragma once
// JUX_REVIEW: a failed comparison writes nothing; after the summary of a
// pretty or terse run on a terminal, each differing golden file is shown
// with its difference and accepted (written as bless writes it), skipped,
// or the review quit, one key each. Elsewhere nothing is asked and nothing
// written, and one line says so, so that CI never waits on a question.

#include <filesystem>
#include <string>

#include "runner/core/run_hooks.hpp"

namespace golden {

struct ReviewItem {
  std::string golden_case;  // "list_empty"
  std::filesystem::path path;
  bool exit_code = false;   // an exit-code file; otherwise standard output
  std::string actual;       // the bytes that accepting writes
};

// Offers `item` for review; it replaces what an earlier try of the same
// test offered for the same file. Any thread.
void note_for_review(ReviewItem item);
// A later try matched the golden file at `path`: nothing to review there.
void drop_from_review(const std::filesystem::path& path);

// Asks about each file noted, in path order, and gives the closing line;
// nothing without the setting or without a file to ask about.
runner::RunEndNote review_after_run(const runner::RunEnd& run);

}  // namespace golden
