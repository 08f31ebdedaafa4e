#pragma once
// Stretches of a test's captured output that a colour terminal shows
// highlighted (the changed characters of a diff). Other reports ignore them.

#include <cstddef>
#include <vector>

namespace runner {

struct TextMark {
  std::size_t offset;  // bytes into the captured output
  std::size_t length;
  bool added;          // shown as added text; otherwise as removed text
};

// In the order of the text, none overlapping.
using TextMarks = std::vector<TextMark>;

}  // namespace runner
