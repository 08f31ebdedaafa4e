#include "runner/report/html_comparison.hpp"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "runner/report/encode/html_escape.hpp"

namespace runner {
namespace {

// The text of the diff's line "\ No newline at end of file", after its sign.
constexpr std::string_view kNoNewline = " No newline at end of file";

// One line of the diff: its sign, its text without sign and line feed, and
// where that text starts in the diff.
struct DiffLine {
  char sign;
  std::string_view text;
  std::size_t offset;
};

// One side of a row: a line's number and text, with whether the diff says
// it has no line feed at its end.
struct Cell {
  std::size_t number = 0;
  const DiffLine* line = nullptr;
  bool no_newline = false;
};

class SideBySide {
 public:
  SideBySide(std::string& out, const KeptComparison& comparison) : out_(out), comparison_(comparison) {}

  void write() {
    out_ += "<table class=\"side-by-side\">\n<colgroup><col class=\"num\"><col><col class=\"num\"><col></colgroup>\n";
    out_ += "<thead><tr><th colspan=\"2\">";
    append_html_text(out_, comparison_.expected_label);
    out_ += "</th><th colspan=\"2\">actual</th></tr></thead>\n<tbody>\n";
    const std::vector<DiffLine> lines = split(comparison_.diff);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const DiffLine& line = lines[i];
      const bool no_newline = i + 1 < lines.size() && lines[i + 1].sign == '\\' && lines[i + 1].text == kNoNewline;
      switch (line.sign) {
        case '@': flush(); hunk(line); break;
        case ' ':
          flush();
          row("same", {left_++, &line, no_newline}, {right_++, &line, no_newline});
          break;
        case '-':
          if (!added_.empty()) flush();
          removed_.push_back({left_++, &line, no_newline});
          break;
        case '+': added_.push_back({right_++, &line, no_newline}); break;
        case '\\':
          if (line.text != kNoNewline) {
            flush();
            summary(line);
          }
          break;
        default: break;
      }
    }
    flush();
    out_ += "</tbody>\n</table>\n";
  }

 private:
  // The lines after the two that name the sides.
  static std::vector<DiffLine> split(std::string_view diff) {
    std::vector<DiffLine> lines;
    std::size_t offset = 0;
    for (std::size_t number = 0; offset < diff.size(); ++number) {
      std::size_t end = diff.find('\n', offset);
      if (end == std::string_view::npos) end = diff.size();
      const std::string_view line = diff.substr(offset, end - offset);
      if (number >= 2 && !line.empty()) {
        const char sign = line.starts_with("@@") ? '@' : line[0];
        lines.push_back({sign, line.substr(1), offset + 1});
      }
      offset = end + 1;
    }
    return lines;
  }

  // "@@ -a,b +c,d @@": the numbers of the hunk's first lines.
  void hunk(const DiffLine& line) {
    const std::string_view text = line.text;
    left_ = number_after(text, '-').value_or(left_);
    right_ = number_after(text, '+').value_or(right_);
    out_ += "<tr class=\"hunk\"><td colspan=\"4\">@";
    append_html_text(out_, text);
    out_ += "</td></tr>\n";
  }

  static std::optional<std::size_t> number_after(std::string_view text, char sign) {
    const std::size_t at = text.find(sign);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t value = 0;
    const char* first = text.data() + at + 1;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    if (ec != std::errc() || end == first) return std::nullopt;
    // An empty range names the line before it; its side shows no line.
    return value == 0 ? 1 : value;
  }

  // "\ 1 line against 50000000 lines, too many to compare line by line":
  // the lines in between are not shown, but they are counted.
  void summary(const DiffLine& line) {
    out_ += "<tr class=\"left-out\"><td colspan=\"4\">\\";
    append_html_text(out_, line.text);
    out_ += "</td></tr>\n";
    const std::string_view text = line.text;
    const std::size_t against = text.find(" against ");
    std::size_t a = 0, b = 0;
    if (against == std::string_view::npos) return;
    std::from_chars(text.data() + 1, text.data() + against, a);
    std::from_chars(text.data() + against + 9, text.data() + text.size(), b);
    left_ += a;
    right_ += b;
  }

  // A run of removed lines and the added lines after it, paired row by row
  // as the diff's marks pair them.
  void flush() {
    const std::size_t rows = std::max(removed_.size(), added_.size());
    for (std::size_t i = 0; i < rows; ++i) {
      row("change", i < removed_.size() ? removed_[i] : Cell{}, i < added_.size() ? added_[i] : Cell{});
    }
    removed_.clear();
    added_.clear();
  }

  void row(std::string_view kind, const Cell& left, const Cell& right) {
    out_ += "<tr class=\"";
    out_ += kind;
    out_ += "\">";
    cell(left, kind == "change" ? "del" : "");
    cell(right, kind == "change" ? "ins" : "");
    out_ += "</tr>\n";
  }

  void cell(const Cell& cell, std::string_view changed) {
    if (cell.line == nullptr) {
      out_ += "<td class=\"num\"></td><td class=\"line empty\"></td>";
      return;
    }
    out_ += "<td class=\"num\">" + std::to_string(cell.number) + "</td><td class=\"line";
    if (!changed.empty()) out_ += " " + std::string(changed);
    out_ += "\">";
    text(*cell.line, changed);
    if (cell.no_newline) out_ += "<span class=\"no-newline\">no newline at end of file</span>";
    out_ += "</td>";
  }

  // The line's text with its marked stretches in <del> or <ins>, a marked
  // blank shown as a middle dot, as a colour terminal shows the diff.
  void text(const DiffLine& line, std::string_view changed) {
    const std::string_view diff = comparison_.diff;
    const TextMarks& marks = comparison_.marks;
    const std::size_t end = line.offset + line.text.size();
    const std::string_view tag = changed == "ins" ? "ins" : "del";
    while (mark_ < marks.size() && marks[mark_].offset + marks[mark_].length <= line.offset) ++mark_;
    std::size_t at = line.offset;
    for (; mark_ < marks.size() && marks[mark_].offset < end; ++mark_) {
      const std::size_t from = std::max(marks[mark_].offset, at);
      const std::size_t to = std::min(marks[mark_].offset + marks[mark_].length, end);
      append_html_text(out_, diff.substr(at, from - at));
      out_ += "<" + std::string(tag) + ">";
      std::string_view marked = diff.substr(from, to - from);
      for (std::size_t blank; (blank = marked.find(' ')) != std::string_view::npos; marked.remove_prefix(blank + 1)) {
        append_html_text(out_, marked.substr(0, blank));
        out_ += "\xC2\xB7";  // a middle dot
      }
      append_html_text(out_, marked);
      out_ += "</" + std::string(tag) + ">";
      at = to;
    }
    append_html_text(out_, diff.substr(at, end - at));
  }

  std::string& out_;
  const KeptComparison& comparison_;
  std::size_t left_ = 1;
  std::size_t right_ = 1;
  std::vector<Cell> removed_;
  std::vector<Cell> added_;
  std::size_t mark_ = 0;  // the first mark not yet passed
};

void append_values(std::string& out, const KeptComparison& comparison) {
  out += "<table class=\"values\">\n<tr><th>";
  append_html_text(out, comparison.expected_label);
  out += "</th><td>";
  append_html_text(out, comparison.expected);
  out += "</td></tr>\n<tr><th>actual</th><td class=\"ins\">";
  append_html_text(out, comparison.actual);
  out += "</td></tr>\n</table>\n";
}

}  // namespace

void append_html_comparison(std::string& out, const KeptComparison& comparison) {
  out += "<div class=\"comparison\">\n<h5>";
  append_html_text(out, comparison.title);
  out += "</h5>\n";
  if (!comparison.expected_source.empty()) {
    out += "<p class=\"source\">";
    append_html_text(out, comparison.expected_label);
    out += ": <code>";
    append_html_text(out, comparison.expected_source);
    out += "</code></p>\n";
  }
  if (comparison.values) {
    append_values(out, comparison);
  } else {
    SideBySide(out, comparison).write();
    if (comparison.diff_lines_left_out != 0) {
      const std::size_t n = comparison.diff_lines_left_out;
      out += "<p class=\"left-out\">" + std::to_string(n) + (n == 1 ? " more line" : " more lines") +
             " of the difference not shown</p>\n";
    }
  }
  out += "</div>\n";
}

}  // namespace runner
