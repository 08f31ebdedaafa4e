// The HTML page's parts: text escapes, what a failed check's attachments
// keep, and the side-by-side rows of a comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "runner/failure/attach.hpp"
#include "runner/report/encode/html_escape.hpp"
#include "runner/report/html_comparison.hpp"
#include "runner/report/html_page.hpp"

namespace {
using runner::html_text;

TEST(HtmlText, Table) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"plain text, tab\tand line\n", "plain text, tab\tand line\n"},
      {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
      {"</pre>&amp; \"q\"", "&lt;/pre&gt;&amp;amp; &quot;q&quot;"},
      {"caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80"},
      // What HTML does not allow in a document, or what does not show, as the diff shows it.
      {std::string_view("a\0b", 3), "a<span class=\"esc\">\\0</span>b"},
      {"cr\r\n", "cr<span class=\"esc\">\\r</span>\n"},
      {"\x1b[0m\x7f\x0c", "<span class=\"esc\">\\u{1b}</span>[0m<span class=\"esc\">\\u{7f}</span>"
                          "<span class=\"esc\">\\u{c}</span>"},
      {"\xC2\x85", "<span class=\"esc\">\\u{85}</span>"},
      {"\xEF\xB7\x90\xEF\xBF\xBE\xF4\x8F\xBF\xBF", "<span class=\"esc\">\\u{fdd0}</span><span class=\"esc\">\\u{fffe}</span>"
                                                   "<span class=\"esc\">\\u{10ffff}</span>"},
      // Each ill-formed subpart, byte by byte; a surrogate's encoding is ill-formed.
      {"bad \xFF\xFE end", "bad <span class=\"esc\">\\xff</span><span class=\"esc\">\\xfe</span> end"},
      {"\xC3(", "<span class=\"esc\">\\xc3</span>("},
      {"\xED\xA0\x80", "<span class=\"esc\">\\xed</span><span class=\"esc\">\\xa0</span><span class=\"esc\">\\x80</span>"},
      {"\xE2\x82", "<span class=\"esc\">\\xe2\\x82</span>"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(html_text(in), out) << in;
}

// Whatever the bytes, the text holds no markup of its own and no byte that
// HTML forbids: every "<" and ">" is one of the escape spans'.
TEST(HtmlText, AnyBytesStayText) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  for (int i = 0; i < 256; ++i) all += std::string("\xE0") + static_cast<char>(i) + "\x80";
  const std::string text = html_text(all);
  const std::string without_spans = std::regex_replace(text, std::regex("<span class=\"esc\">|</span>"), "");
  EXPECT_EQ(without_spans.find_first_of("<>\"'"), std::string::npos);
  for (unsigned char c : without_spans) EXPECT_TRUE(c >= 0x20 || c == '\t' || c == '\n') << int(c);
}

TEST(KeepText, CutsWhereACharacterStarts) {
  struct Case {
    std::string_view bytes;
    std::size_t limit;
    std::string_view head;
  };
  const Case cases[] = {
      {"abc", 10, "abc"},
      {"abc", 2, "ab"},
      {"a\xC3\xA9z", 2, "a"},                        // inside é
      {"a\xC3\xA9z", 3, "a\xC3\xA9"},
      {"\xF0\x9F\x98\x80!", 3, ""},                  // inside a four-byte character
      {"\x80\x80\x80\x80\x80\x80", 4, "\x80\x80\x80\x80"},  // ill-formed: cut anywhere
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    const runner::KeptText kept = runner::keep_text(c.bytes, c.limit);
    EXPECT_EQ(kept.head, c.head) << c.bytes << " " << c.limit;
    EXPECT_EQ(kept.size, c.bytes.size());
    EXPECT_EQ(kept.whole(), c.head.size() == c.bytes.size());
  }
}

// A comparison of texts keeps its line diff, cut after the lines a page
// shows, with the rest counted.
TEST(KeepComparison, TextsKeepABoundedDiff) {
  std::string expected, actual;
  for (std::size_t i = 0; i < runner::kKeptDiffLines; ++i) {
    expected += "line " + std::to_string(i) + "\n";
    actual += "LINE " + std::to_string(i) + "\n";
  }
  const runner::KeptComparison kept =
      runner::keep_comparison({"standard output", "golden", "g/x.stdout", expected, actual, false});
  EXPECT_EQ(kept.title, "standard output");
  EXPECT_EQ(kept.expected_source, "g/x.stdout");
  EXPECT_TRUE(kept.expected.empty());
  EXPECT_TRUE(kept.diff.starts_with("--- g/x.stdout\n+++ actual\n@@ -1,5000 +1,5000 @@\n-line 0\n")) << kept.diff.substr(0, 80);
  EXPECT_EQ(std::count(kept.diff.begin(), kept.diff.end(), '\n'), static_cast<std::ptrdiff_t>(runner::kKeptDiffLines));
  // Two lines of names, a hunk line and 2 * 5000 changed lines in all.
  EXPECT_EQ(kept.diff_lines_left_out, 3 + 2 * runner::kKeptDiffLines - runner::kKeptDiffLines);
  ASSERT_FALSE(kept.marks.empty());
  EXPECT_LE(kept.marks.back().offset + kept.marks.back().length, kept.diff.size());

  const runner::KeptComparison values = runner::keep_comparison({"exit code", "golden", "g/x.exitcode", "0", "3", true});
  EXPECT_EQ(values.expected, "0");
  EXPECT_EQ(values.actual, "3");
  EXPECT_TRUE(values.diff.empty());
}

// The rows of the side-by-side table: number, text, number, text.
std::vector<std::string> rows(const std::string& html) {
  static const std::regex row(R"re(<tr class="([a-z-]+)">(.*?)</tr>)re");
  static const std::regex cell(R"re(<td[^>]*>(.*?)</td>)re");
  std::vector<std::string> out;
  for (std::sregex_iterator it(html.begin(), html.end(), row), end; it != end; ++it) {
    std::string line = (*it)[1].str() + ":";
    const std::string cells = (*it)[2];
    for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c) line += " [" + (*c)[1].str() + "]";
    out.push_back(line);
  }
  return out;
}

TEST(HtmlComparison, LinesSideBySideWithTheirChanges) {
  const std::string expected = "one\ntwo\nthree\nfour\nfive\nsix\nseven\nlast";
  const std::string actual = "one\ntwo\nthree\nfour\nFIVE\nsix\nseven\nlast\nextra <b>\n";
  std::string out;
  runner::append_html_comparison(out, runner::keep_comparison({"standard output", "golden", "g/x", expected, actual, false}));
  EXPECT_EQ(rows(out), (std::vector<std::string>{
                           "hunk: [@@ -2,7 +2,8 @@]",
                           "same: [2] [two] [2] [two]",
                           "same: [3] [three] [3] [three]",
                           "same: [4] [four] [4] [four]",
                           "change: [5] [<del>five</del>] [5] [<ins>FIVE</ins>]",
                           "same: [6] [six] [6] [six]",
                           "same: [7] [seven] [7] [seven]",
                           "change: [8] [last<span class=\"no-newline\">no newline at end of file</span>] [8] [last]",
                           "change: [] [] [9] [extra &lt;b&gt;]",
                       }));
  EXPECT_NE(out.find("<p class=\"source\">golden: <code>g/x</code></p>"), std::string::npos) << out;
  EXPECT_EQ(out.find("more line"), std::string::npos);
}

// Changed blanks show as middle dots, and escapes as the diff writes them.
TEST(HtmlComparison, ChangedBlanksAndInvisibleCharacters) {
  std::string out;
  runner::append_html_comparison(
      out, runner::keep_comparison({"standard output", "golden", "", "a b\tc\n", std::string_view("a  b\tc \0\n", 9), false}));
  EXPECT_EQ(rows(out), (std::vector<std::string>{
                           "hunk: [@@ -1 +1 @@]",
                           "change: [1] [a <del>b\\tc</del>] [1] [a <ins>\xC2\xB7" "b\\tc\xC2\xB7\\0</ins>]",
                       }))
      << out;
}

// Too many lines to compare: the summary line of the diff, and the numbers
// of the lines after it count the lines it stands for.
TEST(HtmlComparison, SummaryHunkCountsWhatItLeavesOut) {
  runner::KeptComparison kept;
  kept.title = "standard output";
  kept.expected_label = "golden";
  kept.diff = "--- g\n+++ actual\n@@ -1,5 +1,4 @@\n a\n\\ 3 lines against 2 lines, too many to compare line by line\n z\n";
  std::string out;
  runner::append_html_comparison(out, kept);
  EXPECT_EQ(rows(out), (std::vector<std::string>{
                           "hunk: [@@ -1,5 +1,4 @@]",
                           "same: [1] [a] [1] [a]",
                           "left-out: [\\ 3 lines against 2 lines, too many to compare line by line]",
                           "same: [5] [z] [4] [z]",
                       }));
  kept.diff_lines_left_out = 7;
  out.clear();
  runner::append_html_comparison(out, kept);
  EXPECT_NE(out.find("<p class=\"left-out\">7 more lines of the difference not shown</p>"), std::string::npos);
}

TEST(HtmlComparison, ValuesAsTheyAre) {
  std::string out;
  runner::append_html_comparison(out, runner::keep_comparison({"exit code", "golden", "g/x.exitcode", "0", "<3>", true}));
  EXPECT_NE(out.find("<tr><th>golden</th><td>0</td></tr>\n<tr><th>actual</th><td class=\"ins\">&lt;3&gt;</td></tr>"),
            std::string::npos)
      << out;
}

// Every id is unique and every link leads to one.
TEST(HtmlPage, LinksLeadToIds) {
  runner::HtmlRun run;
  run.suite = "suite <x>";
  for (int i = 0; i < 3; ++i) {
    runner::HtmlTest test;
    test.name = "t" + std::to_string(i);
    if (i != 1) {
      test.kind = runner::TestOutcome::Kind::Failed;
      test.failed_tries.push_back({});
    }
    run.tests.push_back(test);
  }
  const std::string page = runner::html_page(run);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
  EXPECT_NE(page.find("<title>suite &lt;x&gt;: ok</title>"), std::string::npos);
  static const std::regex id(R"re( id="([^"]+)")re"), href(R"re( href="#([^"]+)")re");
  std::set<std::string> ids;
  for (std::sregex_iterator it(page.begin(), page.end(), id), end; it != end; ++it) {
    EXPECT_TRUE(ids.insert((*it)[1]).second) << (*it)[1];
  }
  std::size_t links = 0;
  for (std::sregex_iterator it(page.begin(), page.end(), href), end; it != end; ++it, ++links) {
    EXPECT_TRUE(ids.count((*it)[1])) << (*it)[1];
  }
  EXPECT_EQ(links, 4u);  // two rows to their sections, and back
}

}  // namespace
