/*
 * Pins down the text forms of strings, bytes and paths, and the character classes that the Unicode
 * tables report. Strings and bytes are compared with their exact output. Paths go through two
 * forms: the display form puts U+FFFD where something cannot be decoded, while the debug form
 * keeps the original value readable as an escape. The last test probes code points at the edges of
 * ranges.
 */
#include "text/debug_form.hpp"

#include <gtest/gtest.h>

#include "text/unicode_tables.hpp"

namespace {

struct FormCase {
  std::string_view input;
  std::string_view expected;
};

TEST(DebugText, EscapesAndPassesThrough) {
  // Raw literals hold an escape as visible characters; plain ones hold bytes that must come
  // through unescaped. "a\xFF" "b" is split because b would otherwise be read as one more hex
  // digit. ED A0 80, an encoded surrogate, is ill-formed UTF-8 and gives three replacement
  // characters, one for each byte.
  const FormCase cases[] = {
      {"", R"("")"},
      {"a\\b\"c'd", R"("a\\b\"c'd")"},
      {std::string_view("\n\r\t\0", 4), R"("\n\r\t\0")"},
      {"\x01\x1F\x7F", R"("\u{1}\u{1f}\u{7f}")"},
      {"\xC2\x80\xC2\x9F", R"("\u{80}\u{9f}")"},           // C1 controls
      {"a b", R"("a b")"},                                   // U+0020 stays
      {"\xC2\xA0", R"("\u{a0}")"},                           // no-break space (Zs)
      {"\xE3\x80\x80", R"("\u{3000}")"},                     // ideographic space (Zs)
      {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u{2028}\u{2029}")"},  // Zl, Zp
      {"\xE2\x80\x8B", R"("\u{200b}")"},                     // zero width space (Cf)
      {"\xC2\xAD", R"("\u{ad}")"},                           // soft hyphen (Cf)
      {"\xEF\xBB\xBF", R"("\u{feff}")"},                     // byte order mark (Cf)
      {"e\xCC\x81", R"("e\u{301}")"},                        // combining acute (Grapheme_Extend)
      {"\xE2\x80\x8D", R"("\u{200d}")"},                     // zero width joiner: Cf and extender
      {"\xEF\xBF\xBF", R"("\u{ffff}")"},                     // noncharacter (Cn)
      {"\xEE\x80\x80", R"("\u{e000}")"},                     // private use (Co)
      {"\xF3\xA0\x80\x81", R"("\u{e0001}")"},                // language tag (Cf)
      {"\xF0\xB0\x80\x80\xF4\x8F\xBF\xBF", "\"\xF0\xB0\x80\x80\\u{10ffff}\""},  // assigned CJK, then Cn
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE4\xB8\xAD", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE4\xB8\xAD\""},
      {"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""},                  // U+FFFD itself is printable
      {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},                // ill-formed input decoded lossily
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) EXPECT_EQ(text::debug_text(c.input), c.expected) << c.expected;
}

TEST(DebugBytes, DecimalList) {
  EXPECT_EQ(text::debug_bytes(""), "[]");
  EXPECT_EQ(text::debug_bytes("ab\n"), "[97, 98, 10]");
  // The explicit length keeps the leading NUL in the view, and 0xFF has to print as 255, not as a
  // negative char.
  EXPECT_EQ(text::debug_bytes(std::string_view("\0\xFF", 2)), "[0, 255]");
}

TEST(PathForms, DisplayAsStoredDebugEscaped) {
  // On a POSIX system a backslash is an ordinary path character, so "C:\\root" is a single name
  // and the join adds '/' after it.
  const std::filesystem::path joined = std::filesystem::path("C:\\root") / "tests/golden/jux" / "a\"b.exitcode";
  EXPECT_EQ(text::display_path(joined), "C:\\root/tests/golden/jux/a\"b.exitcode");
  EXPECT_EQ(text::debug_path(joined), R"("C:\\root/tests/golden/jux/a\"b.exitcode")");
  // Bytes that are not UTF-8 stay distinguishable in the debug form.
  const std::filesystem::path odd("/tmp/x\xFF\xC3" "y\n");
  // 0xFF cannot start a character and 0xC3 has no continuation byte before y, so each becomes its
  // own U+FFFD; the line feed stays a real one.
  EXPECT_EQ(text::display_path(odd), "/tmp/x\xEF\xBF\xBD\xEF\xBF\xBDy\n");
  EXPECT_EQ(text::debug_path(odd), R"("/tmp/x\xff\xc3y\n")");
}

TEST(PathForms, Utf16UnpairedSurrogates) {
  // 0xD800 is followed by b and 0xDC01 is preceded by it, so neither has a partner. U+1F600 is a
  // complete pair and must come out as one four-byte character.
  const std::u16string path = u"C:\\tmp\\a\xD800" u"b\xDC01\U0001F600\x0301";
  EXPECT_EQ(text::display_utf16_path(path), "C:\\tmp\\a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xF0\x9F\x98\x80\xCC\x81");
  EXPECT_EQ(text::debug_utf16_path(path), R"("C:\\tmp\\a\u{d800}b\u{dc01})" "\xF0\x9F\x98\x80" R"(\u{301}")");
  EXPECT_EQ(text::debug_utf16_path(u"tests/golden/jux\\x"), R"("tests/golden/jux\\x")");
}

TEST(UnicodeTables, RangeEdges) {
  EXPECT_FALSE(text::is_printable(0));
  EXPECT_TRUE(text::is_printable(U' '));
  EXPECT_TRUE(text::is_printable(U'~'));
  EXPECT_FALSE(text::is_printable(0x7F));
  EXPECT_TRUE(text::is_printable(0xA1));
  EXPECT_FALSE(text::is_printable(0xD800));
  EXPECT_FALSE(text::is_printable(0x10FFFF));
  EXPECT_TRUE(text::is_grapheme_extend(0x300));
  EXPECT_TRUE(text::is_grapheme_extend(0x36F));
  // The first code point past U+036F, so a range that ends one too late fails here.
  EXPECT_FALSE(text::is_grapheme_extend(0x370));
  EXPECT_FALSE(text::is_grapheme_extend(U'a'));
  EXPECT_TRUE(text::is_grapheme_extend(0xE01EF));  // last variation selector
}

}  // namespace
