/*
 * Tests the integer parsers through their public functions: values and error kinds for the signed
 * one, limits and sign handling for the unsigned ones, and the two text forms of an error. The
 * signed cases run from a table in which a missing value means that parsing must fail with the
 * given kind.
 */
#include "text/parse_int.hpp"

#include <gtest/gtest.h>

namespace {

using Kind = text::ParseIntError::Kind;

struct I32Case {
  std::string_view input;
  std::optional<std::int32_t> value;
  Kind kind = Kind::Empty;  // when value is empty
};

TEST(ParseI32, ValuesAndErrorKinds) {
  // The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit a
  // 32-bit int. Leading zeros do not count towards overflow: they leave the magnitude at 0.
  const I32Case cases[] = {
      {"0", 0},
      {"+7", 7},
      {"07", 7},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"000000000002147483647", 2147483647},
      {"", std::nullopt, Kind::Empty},
      {"  ", std::nullopt, Kind::InvalidDigit},
      {" 1", std::nullopt, Kind::InvalidDigit},
      {"1\n", std::nullopt, Kind::InvalidDigit},
      {"0x1", std::nullopt, Kind::InvalidDigit},
      {"+", std::nullopt, Kind::InvalidDigit},
      {"-", std::nullopt, Kind::InvalidDigit},
      {"+-1", std::nullopt, Kind::InvalidDigit},
      {"--1", std::nullopt, Kind::InvalidDigit},
      {"\xEF\xBB\xBF" "0", std::nullopt, Kind::InvalidDigit},  // byte order mark
      {"\xD9\xA1", std::nullopt, Kind::InvalidDigit},          // Arabic-Indic digit one
      {"99999999999x", std::nullopt, Kind::InvalidDigit},
      {"2147483648", std::nullopt, Kind::PosOverflow},
      {"+99999999999999999999999", std::nullopt, Kind::PosOverflow},
      {"-2147483649", std::nullopt, Kind::NegOverflow},
  };
  for (const auto& c : cases) {
    const auto r = text::parse_i32(c.input);
    if (c.value) {
      // ASSERT leaves the test at once, so value() is read just from a successful result; the
      // cases after a failing one do not run.
      ASSERT_TRUE(r.ok()) << c.input;
      EXPECT_EQ(r.value(), *c.value) << c.input;
    } else {
      ASSERT_FALSE(r.ok()) << c.input;
      EXPECT_EQ(r.error().kind(), c.kind) << c.input;
    }
  }
}

TEST(ParseUnsigned, LimitsAndSigns) {
  // The largest value and its successor differ in the last digit alone: at magnitude
  // 1844674407370955161 a 5 still fits and a 6 does not.
  EXPECT_EQ(text::parse_u64("18446744073709551615").value(), 18446744073709551615u);
  EXPECT_EQ(text::parse_u64("18446744073709551616").error().kind(), Kind::PosOverflow);
  EXPECT_EQ(text::parse_u64("+1").value(), 1u);
  EXPECT_EQ(text::parse_u64("-1").error().kind(), Kind::InvalidDigit);
  // Unlike parse_i32, which reads "-0" as 0, the unsigned parsers take no minus sign at all.
  EXPECT_EQ(text::parse_u64("-0").error().kind(), Kind::InvalidDigit);
  EXPECT_EQ(text::parse_usize("-").error().kind(), Kind::InvalidDigit);
  EXPECT_EQ(text::parse_usize("").error().kind(), Kind::Empty);
  EXPECT_EQ(text::parse_usize("42").value(), 42u);
}

TEST(ParseIntError, Forms) {
  // Kind::Zero is built directly here, since the parsers do not return it.
  const std::pair<Kind, std::string_view> forms[] = {
      {Kind::Empty, "cannot parse integer from empty string"},
      {Kind::InvalidDigit, "invalid digit found in string"},
      {Kind::PosOverflow, "number too large to fit in target type"},
      {Kind::NegOverflow, "number too small to fit in target type"},
      {Kind::Zero, "number would be zero for non-zero type"},
  };
  for (const auto& [kind, text] : forms) EXPECT_EQ(text::ParseIntError(kind).display(), text);
  EXPECT_EQ(text::ParseIntError(Kind::InvalidDigit).debug(), "ParseIntError { kind: InvalidDigit }");
  EXPECT_EQ(text::ParseIntError(Kind::NegOverflow).debug(), "ParseIntError { kind: NegOverflow }");
}

}  // namespace
