/*
 * Runs golden_jux with no arguments and expects exit status 0.
 */
#include <gtest/gtest.h>

#include "e2e/harness.hpp"

TEST(Smoke, GoldenJuxRuns) {
  auto r = e2e::run({.program = e2e::golden_jux(), .args = {}});
  EXPECT_EQ(r.status, 0);
}
