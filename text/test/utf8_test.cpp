#include "text/utf8.hpp"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view kR = "\xEF\xBF\xBD";  // U+FFFD

std::string r(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += kR;
  return out;
}

struct LossyCase {
  std::string_view input;
  std::string expected;
};

TEST(DecodeLossy, EachMaximalIllFormedSubpartBecomesOneReplacement) {
  const LossyCase cases[] = {
      {"", ""},
      {"plain ascii\n", "plain ascii\n"},
      {"h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80", "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a\x80" "b", "a" + r(1) + "b"},            // lone continuation byte
      {"\x80\xBF", r(2)},                          // each stray continuation counts
      {"\xC0\xAF", r(2)},                          // overlong lead bytes never start a sequence
      {"\xE0\x80\xAF", r(3)},                      // overlong three-byte form
      {"\xED\xA0\x80", r(3)},                      // UTF-8 encoded surrogate U+D800
      {"\xED\xBF\xBF", r(3)},                      // UTF-8 encoded surrogate U+DFFF
      {"\xF4\x90\x80\x80", r(4)},                  // past U+10FFFF
      {"\xF5\x80", r(2)},
      {"\xFF\xFE", r(2)},
      {"\xE2\x82", r(1)},                          // truncated: one subpart
      {"\xE2\x82z", r(1) + "z"},
      {"\xF0\x9F\x98", r(1)},
      {"\xF0\x9F\x98\xE2\x82\xAC", r(1) + "\xE2\x82\xAC"},  // cut short by a new lead byte
      {"\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41", r(4) + "A"},  // Unicode's example table
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "a" + r(3) + "b" + r(1) + "c" + r(2) + "d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::decode_lossy(c.input), c.expected) << testing::PrintToString(std::string(c.input));
    EXPECT_EQ(text::is_valid_utf8(c.input), c.expected == c.input) << testing::PrintToString(std::string(c.input));
  }
}

TEST(DecodeLossy, BoundaryCodePointsAreValid) {
  for (std::string_view s : {"\x7F", "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80",
                             "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_TRUE(text::is_valid_utf8(s)) << testing::PrintToString(std::string(s));
  }
  EXPECT_EQ(text::decode_step("\xF4\x8F\xBF\xBF").code_point, U'\U0010FFFF');
  EXPECT_EQ(std::string(1, '\0') + "x", text::decode_lossy(std::string_view("\0x", 2)));
}

}  // namespace
