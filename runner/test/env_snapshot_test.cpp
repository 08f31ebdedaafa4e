// The snapshot of a run's settings: read from the environment once, only
// for declared settings.
#include "runner/core/env_snapshot.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/test/os_facts.hpp"
#include "runner/cli/env_settings.hpp"
#include "test_support/setenv.hpp"

namespace {

constexpr runner::SettingInfo kDeclared[] = {
    {"JUX_SNAPSHOT_TEST_SET", "any text", "set while the snapshot is taken", "test"},
    {"JUX_SNAPSHOT_TEST_EMPTY", "any text", "set to the empty text", "test"},
    {"JUX_SNAPSHOT_TEST_UNSET", "any text", "never set", "test"},
};

// The snapshot is taken between two rounds of setenv, so "after" must not show up in it. A
// variable set to the empty text reads as "", which differs from the nullopt of one that was
// unset.
TEST(EnvSnapshot, HoldsWhatTheEnvironmentHeldWhenItWasTaken) {
  setenv("JUX_SNAPSHOT_TEST_SET", "before", 1);
  setenv("JUX_SNAPSHOT_TEST_EMPTY", "", 1);
  unsetenv("JUX_SNAPSHOT_TEST_UNSET");
  const runner::EnvSnapshot snapshot = runner::EnvSnapshot::of_process(kDeclared);
  setenv("JUX_SNAPSHOT_TEST_SET", "after", 1);
  setenv("JUX_SNAPSHOT_TEST_UNSET", "after", 1);
  EXPECT_EQ(snapshot.value("JUX_SNAPSHOT_TEST_SET"), "before");
  EXPECT_EQ(snapshot.value("JUX_SNAPSHOT_TEST_EMPTY"), "");
  EXPECT_EQ(snapshot.value("JUX_SNAPSHOT_TEST_UNSET"), std::nullopt);
  // The variables belong to the whole process, so they are removed for the tests that follow.
  for (const auto& setting : kDeclared) unsetenv(std::string(setting.name).c_str());
}

TEST(EnvSnapshot, KeepsBytesThatAreNotTextForTheParsersToJudge) {
  setenv("JUX_SNAPSHOT_TEST_SET", os_facts::kNotUnicode, 1);
  const runner::EnvSnapshot snapshot = runner::EnvSnapshot::of_process(kDeclared);
  // Removed before the checks: the snapshot already holds its own value and does not need the
  // environment any more.
  unsetenv("JUX_SNAPSHOT_TEST_SET");
  EXPECT_EQ(snapshot.value("JUX_SNAPSHOT_TEST_SET"), os_facts::kNotUnicode);
  // value() hands the bytes over unchanged; it is text_of that turns them down with nullopt.
  EXPECT_EQ(runner::env_settings::text_of(snapshot.value("JUX_SNAPSHOT_TEST_SET")), std::nullopt);
}

// A setting read but not declared would be missing from the README and
// from the tests' hermetic environment: it fails at once instead.
TEST(EnvSnapshot, RefusesSettingsThatNobodyDeclared) {
  // Built from given values instead of the environment. A declared setting without a value reads
  // as nullopt, while an undeclared name throws, both when it is read and when it is given to the
  // constructor.
  const runner::EnvSnapshot snapshot(kDeclared, {{"JUX_SNAPSHOT_TEST_SET", "1"}});
  EXPECT_EQ(snapshot.value("JUX_SNAPSHOT_TEST_SET"), "1");
  EXPECT_EQ(snapshot.value("JUX_SNAPSHOT_TEST_EMPTY"), std::nullopt);
  EXPECT_THROW((void)snapshot.value("JUX_SNAPSHOT_TEST_OTHER"), std::logic_error);
  EXPECT_THROW(runner::EnvSnapshot(kDeclared, {{"JUX_SNAPSHOT_TEST_OTHER", "1"}}), std::logic_error);
  // The same name declared twice is refused as well, already when the snapshot is taken.
  const runner::SettingInfo twice[] = {kDeclared[0], kDeclared[0]};
  EXPECT_THROW((void)runner::EnvSnapshot::of_process(twice), std::logic_error);
}

}  // namespace
