#pragma once
// What a test body attaches to a try beside its printed output, for a report
// that shows more than text (the HTML page): what a failed check compared,
// the outputs it looked at, and short labels of the outcome. The console, JSON
// and JUnit reports never show them, and nothing is kept unless such a
// report asks for it (runner/failure/attach.hpp).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runner/core/text_marks.hpp"

namespace runner {

// What a failing check held against what it expected, as the check attaches
// it: views of its own values, valid for the call.
struct Comparison {
  std::string_view title;           // what was compared: "exit code", "standard output"
  std::string_view expected_label;  // the expected side's name: "expected", or what the suite calls it
  std::string_view expected_source; // where the expected side is kept (a file's path), or empty
  std::string_view expected;
  std::string_view actual;
  // Two short values, shown as they are; otherwise two texts, shown line by line.
  bool values = false;
};

// The first bytes of a text, cut at a character's start, and its whole size.
struct KeptText {
  std::string head;
  std::size_t size = 0;
  bool whole() const { return head.size() == size; }
};

// A comparison as it is kept: values as they are; texts as the line diff of
// the expected side against the actual one (text/line_diff.hpp), with the
// changed characters of its lines, cut after as many lines as a page shows.
struct KeptComparison {
  std::string title;
  std::string expected_label;
  std::string expected_source;
  bool values = false;
  std::string expected;  // values only
  std::string actual;    // values only
  std::string diff;      // texts only: its first lines
  TextMarks marks;       // within `diff`
  std::size_t diff_lines_left_out = 0;
};

// A text that the failing check looked at (what a tool printed), by name.
struct KeptOutput {
  std::string name;  // "standard output"
  KeptText text;
};

struct Attachments {
  std::vector<KeptComparison> comparisons;
  std::vector<KeptOutput> outputs;
  std::vector<std::string> labels;  // "blessed", each once
  bool empty() const { return comparisons.empty() && outputs.empty() && labels.empty(); }
};

}  // namespace runner
