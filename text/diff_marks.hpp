#pragma once
// What a colour terminal highlights within the changed lines of a unified
// diff made by unified_diff: in each removed line paired with an added line,
// the characters between what the two share at their start and at their end,
// and in every changed line its trailing blanks, so that a change in white
// space alone can be seen.

#include <cstddef>
#include <string_view>
#include <vector>

namespace text {

struct DiffMark {
  std::size_t offset;  // in the diff text
  std::size_t length;  // bytes, whole characters or escapes ("\t", "\x ff")
  bool added;          // on a "+" line; otherwise on a "-" line
};

// In the order of the text, none overlapping, none empty. Within a hunk the
// k-th "-" line of a run is paired with the k-th "+" line that follows the run.
std::vector<DiffMark> diff_marks(std::string_view diff);

}  // namespace text
