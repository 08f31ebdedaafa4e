/*
 * Runs system_temp_dir under several values of TMPDIR, then puts the variable back as it was.
 */
#include "platform/files/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "test_support/setenv.hpp"

namespace {
namespace fs = std::filesystem;

TEST(SystemTempDir, FollowsTmpdirAndMakesItAbsolute) {
  const char* old = std::getenv("TMPDIR");
  // Copied before the loop, because setenv and unsetenv may invalidate the pointer that getenv
  // returned.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  struct Case {
    std::optional<std::string> tmpdir;
    fs::path expected;
  };
  for (const Case& c : {Case{std::nullopt, "/tmp"}, Case{"", "/tmp"}, Case{"/var/tmp", "/var/tmp"},
                        Case{"rel/dir", fs::current_path() / "rel/dir"}}) {
    // Unset and empty are separate cases, and both must give /tmp.
    if (c.tmpdir) ::setenv("TMPDIR", c.tmpdir->c_str(), 1); else ::unsetenv("TMPDIR");
    EXPECT_EQ(platform::system_temp_dir(), c.expected) << c.tmpdir.value_or("(unset)");
  }
  if (saved) ::setenv("TMPDIR", saved->c_str(), 1); else ::unsetenv("TMPDIR");
}

}  // namespace
