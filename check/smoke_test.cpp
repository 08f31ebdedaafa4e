/*
 * Runs the golden_jux program without arguments and expects exit status 0.
 */
#include <gtest/gtest.h>

#include "check/harness.hpp"

TEST(Smoke, GoldenJuxRuns) {
  auto r = check::run({.program = check::golden_jux(), .args = {}});
  EXPECT_EQ(r.status, 0);
}
