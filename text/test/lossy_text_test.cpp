/*
 * Covers valid input, viewed without a copy, and invalid input, replaced.
 */
#include "text/lossy_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LossyText, ValidTextIsReadInPlace) {
  const std::string bytes = "READY:testid \u00e9\n";
  const text::LossyText text(bytes);
  // Comparing addresses, not text, shows that nothing was copied.
  EXPECT_EQ(text.view().data(), bytes.data());
  EXPECT_TRUE(text.contains("READY:testid"));
  EXPECT_EQ("got: " + text, "got: " + bytes);
}

TEST(LossyText, InvalidSequencesBecomeReplacementCharacters) {
  const std::string bytes = "a\xff\xfe Usage:\xc3";
  const text::LossyText text(bytes);
  // \xff, \xfe and the cut-off \xc3 each give one U+FFFD.
  EXPECT_EQ(text.view(), "a\xEF\xBF\xBD\xEF\xBF\xBD Usage:\xEF\xBF\xBD");
  EXPECT_TRUE(text.contains("Usage:"));
}

}  // namespace
