// The settings that golden_jux declares, held against what the README tells
// of them and against the hermetic environment that the tests run it in.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "e2e/harness.hpp"
#include "test_support/hermetic_env.hpp"
#include "test_support/setenv.hpp"
#include "test_support/suite_settings.hpp"

namespace {

// The README's row of a setting.
std::string row(const runner::SettingInfo& setting) {
  return "| `" + std::string(setting.name) + "` | " + std::string(setting.values) + " | " +
         std::string(setting.effect) + " | " + std::string(setting.owner) + " |";
}

// The rows of the table under the README's "## Settings", in their order.
std::vector<std::string> readme_rows() {
  const std::string readme = e2e::read_file(e2e::source_dir() / "README.md");
  // The leading newline ties the match to the start of a line, so a "### Settings" heading is not
  // taken for this one.
  std::size_t at = readme.find("\n## Settings\n");
  if (at == std::string::npos) return {};
  const std::size_t end = readme.find("\n## ", at + 1);
  std::vector<std::string> rows;
  // Here `at` stands on the newline before the line to be read. On a last line without a newline,
  // `next` is npos: substr stops at the end of the text and the loop ends.
  for (at = readme.find('\n', at + 1); at < end && at != std::string::npos;) {
    const std::size_t next = readme.find('\n', at + 1);
    const std::string line = readme.substr(at + 1, next - at - 1);
    if (line.starts_with("| `")) rows.push_back(line);
    at = next;
  }
  return rows;
}

// Relies on the "| `" prefix that readme_rows() filters for. In a row that starts "| `JUX_BLESS`
// |" the closing backtick is at 12, so 12 - 3 = 9 characters are taken from position 3.
std::string name_in(const std::string& row) { return row.substr(3, row.find('`', 3) - 3); }

TEST(SettingsTable, TheReadmeNamesExactlyTheDeclaredSettings) {
  const auto& declared = test_support::golden_jux_settings();
  const std::vector<std::string> rows = readme_rows();
  std::set<std::string> in_code, in_readme;
  for (const auto& setting : declared) EXPECT_TRUE(in_code.emplace(setting.name).second) << setting.name << " twice";
  for (const auto& r : rows) EXPECT_TRUE(in_readme.insert(name_in(r)).second) << name_in(r) << " twice in the README";
  for (const auto& name : in_code) EXPECT_TRUE(in_readme.contains(name)) << name << " is not in the README";
  for (const auto& name : in_readme) EXPECT_TRUE(in_code.contains(name)) << name << " is in the README only";
}

TEST(SettingsTable, EachReadmeRowSaysWhatTheDeclarationSays) {
  std::string want, got;
  // Joining the rows in declaration order makes the comparison cover their order as well as each
  // cell.
  for (const auto& setting : test_support::golden_jux_settings()) want += row(setting) + "\n";
  for (const auto& r : readme_rows()) got += r + "\n";
  EXPECT_EQ(got, want) << "the README's settings table, as the code declares it:\n" << want;
}

TEST(SettingsTable, TheHermeticEnvironmentHasNoneOfThem) {
  std::vector<std::string> names;
  for (const auto& setting : test_support::golden_jux_settings()) names.emplace_back(setting.name);
  names.insert(names.end(), {"SYNTH_PLAN", "SYNTH_TESTS", "SYNTH_SEED"});
  // The variables go into this process's own environment, so hermetic_environment() must be called
  // before they are unset again below.
  for (const auto& name : names) setenv(name.c_str(), "from the shell", 1);
  const std::vector<std::string> env = test_support::hermetic_environment({});
  for (const auto& name : names) unsetenv(name.c_str());
  for (const auto& name : names) {
    // The "=" keeps a name from matching a longer one that it begins: "SYNTH_TEST=" would not
    // match "SYNTH_TESTS=9".
    EXPECT_TRUE(std::none_of(env.begin(), env.end(), [&](const std::string& e) { return e.starts_with(name + "="); }))
        << name << " reaches the suites under test";
  }
  // What a test sets on top stays.
  const auto set = test_support::hermetic_environment({{"JUX_BLESS", "1"}});
  EXPECT_NE(std::find(set.begin(), set.end(), "JUX_BLESS=1"), set.end());
}

}  // namespace
