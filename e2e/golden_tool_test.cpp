// The stand-in tool on its own: listeners and messages under $KVO_HOME.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/harness.hpp"
#include "test_support/scratch_dir.hpp"

namespace {
namespace fs = std::filesystem;

struct Step {
  std::string shell;  // run by sh with $JUX naming the tool
  int status;
  std::string out;
  // With status 2 this is only the start of standard error, otherwise the whole of it.
  std::string err;
};

TEST(StandInTool, KeepsListenersAndMessages) {
  const test_support::ScratchDir scratch("golden_tool_test_");
  const fs::path home = scratch / "home";
  const std::string hint = "No online listeners. Pass --all to include offline.\n";
  // The steps build on each other and must keep their order: alpha is set up, gets a message and
  // is stopped, and only then is it listed as offline and refused a delivery. For the same reason
  // stop --all names beta alone. The ../escape step keeps setup's exit status in s, because the
  // test command after it would replace $?.
  const std::vector<Step> steps = {
      {"\"$JUX\" list", 0, "listeners: 0\n", hint},
      {"\"$JUX\" setup alpha", 0, "", "READY:alpha\n"},
      {"echo 'hello world' | \"$JUX\" deliver alpha sender", 0, "", "SENT:alpha\n"},
      {"cat \"$KVO_HOME/juxery/alpha/inbox\"", 0, "From sender 12\nhello world\n\n", ""},
      {"\"$JUX\" list", 0, "listeners: 1\n  alpha online\n", ""},
      {"\"$JUX\" stop alpha", 0, "", "STOPPED:alpha\n"},
      {"\"$JUX\" list", 0, "listeners: 0\n", hint},
      {"\"$JUX\" list --all", 0, "listeners: 1\n  alpha offline\n", ""},
      {"echo msg | \"$JUX\" deliver alpha sender", 1, "", "NO_PERCH:alpha\n"},
      {"\"$JUX\" setup beta && \"$JUX\" stop --all", 0, "", "READY:beta\nSTOPPED:beta\n"},
      {"\"$JUX\" stop nosuchid", 0, "", "STOPPED:nosuchid\n"},
      {"\"$JUX\" session-resume", 0, "", "No session to resume.\n"},
      {"\"$JUX\" cleanup-session", 0, "", "CLEANED:0\n"},
      {"\"$JUX\" setup ../escape; s=$?; test -e \"$KVO_HOME/escape\" && echo escaped; exit $s", 2, "", "error: invalid id '../escape'\n"},
      {"\"$JUX\" setup", 2, "", "error: wrong number of arguments for 'setup'\n"},
      {"\"$JUX\" foobar", 2, "", "error: unknown command 'foobar'\n"},
      {"KVO_HOME= \"$JUX\" list", 1, "", "error: KVO_HOME is not set\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shell);
    // Each step is a new shell and a new tool process, so listeners and messages last between
    // steps only through the files under this KVO_HOME.
    auto r = e2e::run({.program = "/bin/sh",
                         .args = {"-c", step.shell},
                         .env = {{"JUX", e2e::stand_in_tool()},
                                 {"KVO_HOME", (home / ".kvo").string()}}});
    // A failed expectation does not end the loop, so one broken step can make later ones fail too;
    // start from the first trace.
    EXPECT_EQ(r.status, step.status);
    EXPECT_EQ(r.out, step.out);
    // Usage errors follow their line with the usage text.
    if (step.status == 2) {
      EXPECT_TRUE(r.err.starts_with(step.err)) << r.err;
      EXPECT_NE(r.err.find("\nUsage: jux <command> [arguments]\n"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err, step.err);
    }
  }
}

}  // namespace
