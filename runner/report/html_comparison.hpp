#pragma once
// A failed check's comparison on the HTML page: two values as they are, or
// two texts side by side, line by line, from their line diff, with the
// changed characters within a line marked.

#include <string>

#include "runner/core/attachments.hpp"

namespace runner {

// Appends the comparison as a <div class="comparison">. The expected side
// stands on the left, under its label and source, the actual one on the
// right; lines that the diff left out are counted in a line below.
void append_html_comparison(std::string& out, const KeptComparison& comparison);

}  // namespace runner
