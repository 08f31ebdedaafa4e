/*
 * Checks JSON string escaping at two levels. json_escape and append_json_escaped work byte by byte
 * and never look at whether the text is valid UTF-8. append_json_string writes a whole field and
 * repairs its value before escaping it, so a byte such as 0xFF passes through the first two
 * unchanged but not through the third.
 */
#include "runner/report/encode/json_escape.hpp"
#include "runner/report/encode/json_field.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(JsonEscape, Table) {
  // The row that starts with a zero byte gives its length, since a view made from a plain literal
  // would end at that byte.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"parse_nested", "parse_nested"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"tests\\parse_test.cpp:46:65", "tests\\\\parse_test.cpp:46:65"},
      {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
      {std::string_view("\x00\x01\x1b\x1f", 4), "\\u0000\\u0001\\u001b\\u001f"},
      {"\x0b\x0e\x7f", "\\u000b\\u000e\\u007f"},
      {"/ ' ~ <>&", "/ ' ~ <>&"},
      {"caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80"},
      {"\x80\xFF", "\x80\xFF"},  // bytes from 0x80 up are copied whatever they are
      {"\nthread 'parse_nested' panicked\n", "\\nthread 'parse_nested' panicked\\n"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(runner::json_escape(in), out) << in;
}

TEST(JsonEscape, EveryControlByte) {
  for (int b = 0; b < 0x20; ++b) {
    const std::string escaped = runner::json_escape(std::string(1, static_cast<char>(b)));
    if (b == 8 || b == 9 || b == 10 || b == 12 || b == 13) {
      EXPECT_EQ(escaped.size(), 2u) << b;
    } else {
      char expected[8];
      std::snprintf(expected, sizeof expected, "\\u%04x", b);
      EXPECT_EQ(escaped, expected);
    }
  }
}

// Only the content is appended: the caller writes both quotes.
TEST(JsonEscape, AppendsToWhatIsThere) {
  std::string line = "{ \"name\": \"";
  runner::append_json_escaped(line, "a\"b");
  EXPECT_EQ(line, "{ \"name\": \"a\\\"b");
}

}  // namespace

// A name or message of raw bytes still gives a line that JSON parsers read:
// its ill-formed parts become U+FFFD; UTF-8 text stays as it is.
TEST(JsonField, ValuesThatAreNotUtf8BecomeReadableText) {
  // Literals are split after a hex escape where the next letter would otherwise be read as another
  // hex digit.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"a\x80" "b", "a\xEF\xBF\xBD" "b"},
      {"\xFF\"\xC3", "\xEF\xBF\xBD\\\"\xEF\xBF\xBD"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate's bytes
  };
  for (const auto& [value, shown] : cases) {
    // The field brings its own leading comma, so the line must already hold a field.
    std::string line = "{ \"type\": \"test\"";
    runner::append_json_string(line, "name", value);
    EXPECT_EQ(line, "{ \"type\": \"test\", \"name\": \"" + std::string(shown) + "\"") << value;
  }
}
