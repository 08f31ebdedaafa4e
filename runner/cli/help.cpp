/*
 * Builds the help text as one string and writes it to standard output. help_text joins the usage
 * line, one block per shown definition and the fixed explanation. Each block has a left column
 * with the option's names and hint, and a right column with the description, which reflow wraps to
 * the column's width. Widths are counted in bytes, so the alignment relies on ASCII text in the
 * table.
 */
#include "runner/cli/help.hpp"

#include <string>
#include <vector>

#include "platform/console/output.hpp"
#include "runner/cli/option_table.hpp"

namespace runner {
namespace {

constexpr std::size_t kHintWidth = 24;
// With the left column's 24, a full line has 78 characters.
constexpr std::size_t kRowWidth = 54;

constexpr std::string_view kExplanation =
    R"(The FILTER string is tested against the name of all tests, and only those
tests whose names contain the filter are run. Multiple filter strings may
be passed, which will run all tests matching any of the filters.

By default, all tests are run in parallel. This can be altered with the
--test-threads flag when running tests (set it to 1).

By default, the tests are run in alphabetical order. Use --shuffle to run
the tests in random order. Pass the generated "shuffle seed" to
--shuffle-seed to run the tests in the same order again. Note that
--shuffle and --shuffle-seed do not affect whether the tests are run in
parallel.

All tests have their standard output and standard error captured by default.
--no-capture or JUX_TEST_NOCAPTURE (any value but "0") turns this off.
Logging is not captured by default.

Test Attributes:

    test - A function that takes no arguments, registered in the test
        table. The runner calls it as one test.
    benchmark - A function that takes one argument, the benchmark driver.
        Without --bench it runs once, as a test.
    expected_failure - The test passes only if its body fails. An expected
        text may be given; the failure message must then contain it.
    ignore - The test is skipped in normal runs. --ignored runs only such
        tests, --include-ignored runs them along with the others.
)";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// Splits at runs of white space.
std::vector<std::string_view> words(std::string_view line) {
  // The views point into the caller's text and must not outlive it.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (is_space(line[i])) {
      ++i;
      continue;
    }
    std::size_t n = i;
    while (n < line.size() && !is_space(line[n])) ++n;
    out.push_back(line.substr(i, n - i));
    i = n;
  }
  return out;
}

// The words of each line filled into rows of at most kRowWidth characters
// (a longer word has a row of its own); lines without words leave no row.
std::string reflow(std::string_view description) {
  std::vector<std::string> rows;
  std::string_view rest = trim(description);
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    std::string row;
    // Splitting into words drops indentation and alignment within a line: "    auto   = colorize"
    // comes out as "auto = colorize".
    for (std::string_view word : words(line)) {
      // The 1 is the joining space: a row of 50 still takes a three-letter word (50 + 1 + 3 = 54),
      // while a four-letter word starts a new row.
      if (!row.empty() && row.size() + 1 + word.size() <= kRowWidth) {
        row += ' ';
      } else if (!row.empty()) {
        rows.push_back(std::move(row));
        row.clear();
      }
      row += word;
    }
    // Flushed at the end of each source line, so a line feed in the description always ends a row.
    if (!row.empty()) rows.push_back(std::move(row));
  }
  // Later rows are indented to the right column; the first one continues the line that
  // option_block has begun.
  const std::string row_break = "\n" + std::string(kHintWidth, ' ');
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += row_break;
    out += rows[i];
  }
  return out;
}

std::string option_block(const OptionDef& def, bool table_has_short) {
  std::string block = "    ";
  if (!def.short_name.empty()) {
    block += '-';
    block += def.short_name;
    block += def.long_name.empty() ? " " : ", ";
  } else if (table_has_short) {
    // As wide as "-h, ", so that long names line up with or without a short name.
    block += "    ";
  }
  if (!def.long_name.empty()) {
    block += "--";
    block += def.long_name;
    block += ' ';
  }
  if (def.arg == OptionDef::Arg::Required) block += def.hint;
  // "    -h, --help " is 15 characters and gets 9 spaces. "--shuffle-seed SEED" reaches 27 with
  // its indentation, so its description starts on the next line. A column of exactly 24 also
  // breaks, as no padding would be left.
  if (block.size() < kHintWidth) block.append(kHintWidth - block.size(), ' ');
  else block += "\n" + std::string(kHintWidth, ' ');
  block += reflow(def.description);
  block += '\n';
  return block;
}

}  // namespace

std::string help_text(std::string_view program_name) {
  const auto table = help_table();
  // Must be known before the first block is built, because it decides the indentation of options
  // that have no short name.
  bool has_short = false;
  for (const auto& def : table) has_short = has_short || !def.short_name.empty();

  std::string text = "Usage: ";
  text += program_name;
  text += " [OPTIONS] [FILTERS...]\n\nOptions:\n";
  for (const auto& def : table) text += option_block(def, has_short);
  text += "\n\n";
  text += kExplanation;
  return text;
}

platform::Status write_help(std::string_view program_name) {
  return platform::write_all(platform::Stream::Out, help_text(program_name));
}

}  // namespace runner
