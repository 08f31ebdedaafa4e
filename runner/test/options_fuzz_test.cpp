// Random argument lists through the whole parser: every list gets a record
// or one of the known messages, never a crash (run it under the sanitizers).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runner/test/option_parse_check.hpp"

namespace {

const std::vector<std::string> kTokens = {
    "--", "-", "", "--include-ignored", "--ignored", "--force-run-in-process", "--exclude-should-panic", "--test",
    "--bench", "--list", "--fail-fast", "--logfile", "--no-capture", "--nocapture", "--test-threads", "--skip", "-q",
    "--quiet", "--exact", "--color", "--format", "--show-output", "-Z", "--Z", "--report-time", "--ensure-time",
    "--shuffle", "--shuffle-seed", "unstable-options", "json", "junit", "terse", "pretty", "auto", "always",
    "never", "0", "1", "+4", "-1", "18446744073709551616", "parse_", "--list=1", "--color=", "--format=json",
    "-qZunstable-options", "-Zunstable-options", "-qq", "-x", "--bogus", "=", "--=", "-\xc3\xa9", "\xff",
};

std::string random_token(std::mt19937_64& rng) {
  if (rng() % 8 != 0) return kTokens[rng() % kTokens.size()];
  // Now and then raw bytes, dashes included.
  std::string s(rng() % 6, '\0');
  for (char& c : s) c = "-=qhZx\xc3\xa9\0 "[rng() % 10];
  return s;
}

TEST(OptionsFuzz, EveryArgumentListGetsARecordOrAKnownMessage) {
  // The unstable switch is on for half of the lists so that gated paths are
  // reached.
  const runner::EnvSnapshot settings[] = {option_parse_check::settings(true), option_parse_check::settings(false)};
  std::mt19937_64 rng(20261215);
  ::testing::internal::CaptureStdout();  // --logfile warnings
  for (int round = 0; round < 40000; ++round) {
    std::vector<std::string> args{"golden_jux"};
    const std::size_t n = rng() % 7;
    for (std::size_t i = 0; i < n; ++i) args.push_back(random_token(rng));

    const auto problem = option_parse_check::problem(args, settings[round % 2]);
    ASSERT_FALSE(problem) << *problem << " for " << ::testing::PrintToString(args);
  }
  ::testing::internal::GetCapturedStdout();
}

}  // namespace
