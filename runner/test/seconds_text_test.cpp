/*
 * Checks runner::seconds_text, which writes a nanosecond duration as decimal seconds, first
 * against a fixed table and then by parsing the text of 2000 generated durations back with strtod.
 */
#include "runner/report/encode/seconds_text.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
using std::chrono::nanoseconds;
using namespace std::chrono_literals;

TEST(SecondsText, ShortestFixedForm) {
  const std::pair<nanoseconds, std::string_view> cases[] = {
      {0ns, "0"},
      {1500ms, "1.5"},
      {1s, "1"},
      {100ms, "0.1"},
      {512ms, "0.512"},
      {2ns, "0.000000002"},
      {1s + 1ns, "1.000000001"},
      {123456789ns, "0.123456789"},
      {3600s, "3600"},
      {10000000s, "10000000"},
      {nanoseconds(1234567890123456789), "1234567890.1234567"},
  };
  for (const auto& [duration, text] : cases) EXPECT_EQ(runner::seconds_text(duration), text) << duration.count();
}

// Whatever the duration, the text reads back as the double it stands for and
// never uses exponent form or a trailing ".0".
TEST(SecondsText, ReadsBackAsTheSameDouble) {
  std::uint64_t n = 1;
  for (int i = 0; i < 2000; ++i) {
    n = n * 6364136223846793005ULL + 1442695040888963407ULL;
    // Shifting by 1 to 40 bits keeps the value non-negative as an int64 and spreads the
    // magnitudes, from nearly 2^63 ns down to below 2^24 ns (about 0.017 s).
    const auto ns = static_cast<std::int64_t>(n >> (i % 40 + 1));
    const auto whole = ns / 1000000000;
    // The comparison below is exact, so the rounding here matters: whole seconds and the fraction
    // are converted apart and then added.
    const double expected = static_cast<double>(whole) + static_cast<double>(ns % 1000000000) / 1e9;
    const std::string text = runner::seconds_text(nanoseconds(ns));
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), expected) << text;
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    EXPECT_FALSE(text.ends_with(".0")) << text;
    EXPECT_FALSE(text.ends_with(".")) << text;
  }
}

}  // namespace
