// Every sandbox home goes, whatever its tool left in it or running: what
// the tool left running is ended before the home is removed, a removal is
// not stopped by folders made read-only or by few file descriptors, one
// that fails is tried again at the end of the run, and a home that cannot
// be removed at all is named on standard error and fails the run.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "e2e/golden_fixture.hpp"
#include "test_support/process_watch.hpp"
#include "text/debug_form.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;

class HomeRemoval : public GoldenSuite {
 protected:
  // A tool that runs the stand-in tool, so that its tests pass, and then
  // does `then` in its home.
  void tool_then(const std::string& then) {
    default_tool("'" + e2e::stand_in_tool() + "' \"$@\"; status=$?\n" + then + "\nexit $status\n");
  }
  // As root, who may remove anything, the suite runs without the
  // capabilities that override file permissions, as another user would.
  void as_a_user() {
    if (::geteuid() == 0) launcher = {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search,-fowner"};
  }
};

// One test's tool leaves programs writing into its home, one in the tool's
// process group, one in a session of its own; the next test's tool looks
// whether they still run. They are ended before the home is removed, so
// the home goes and the next test no longer sees them.
TEST_F(HomeRemoval, WhatTheToolLeftRunningEndsBeforeItsHomeGoes) {
  const std::string writer = "i=0; while :; do i=$((i+1)); : > \"$HOME/w$i\"; done";
  tool_then("case \"$1\" in\n"
            "list) sh -c '" + writer + "' </dev/null >/dev/null 2>&1 & " + note_pids("$!") +
            "  setsid sh -c '" + writer + "' </dev/null >/dev/null 2>&1 & " + note_pids("$!") +
            "  sleep 0.2 ;;\n"
            "stop) for pid in $(cat '" + (notes() / "pids").string() + "'); do\n"
            "    kill -0 $pid 2>/dev/null && echo $pid >> '" + (notes() / "alive").string() + "'\n"
            "  done ;;\n"
            "esac");
  const e2e::ProcessResult r = suite({"--test-threads", "1", "--exact", "golden_list_empty", "golden_stop_all"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(noted_pids().size(), 2u);
  EXPECT_EQ(e2e::read_file(notes() / "alive"), "");
  EXPECT_EQ(test_support::survivors(noted_pids()), std::vector<std::int64_t>{});
}

// Folders that the tool made read-only for their owner (as a Go module
// cache is) are opened up again on the way.
TEST_F(HomeRemoval, ReadOnlyFoldersAreRemovedToo) {
  as_a_user();
  tool_then("mkdir -p \"$HOME/cache/pkg/sub\" && touch \"$HOME/cache/pkg/file\" \"$HOME/cache/pkg/sub/file\"\n"
            "chmod 0555 \"$HOME/cache/pkg/sub\" && chmod 0500 \"$HOME/cache/pkg\" && chmod 0000 \"$HOME/cache\"");
  const e2e::ProcessResult r = suite({"--exact", "golden_list_empty", "golden_setup"});
  if (r.err.starts_with("setpriv: ")) GTEST_SKIP() << "root cannot give up its file capabilities here: " << r.err;
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
}

// A tree deeper than the descriptors the run may open: the removal holds
// two at a time.
TEST_F(HomeRemoval, FewFileDescriptorsDoNotStopTheRemoval) {
  std::string deep = "\"$HOME\"";
  for (int i = 0; i < 40; ++i) deep += "/d";
  tool_then("mkdir -p " + deep + " && touch " + deep + "/file");
  launcher = {"/usr/bin/prlimit", "--nofile=24"};
  const e2e::ProcessResult r = suite({"--test-threads", "1", "--exact", "golden_list_empty", "golden_setup"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
}

// A folder of another user that the run may not change: the home stays,
// and the run, whose tests passed, names it after the summary and fails.
TEST_F(HomeRemoval, AHomeThatCannotBeRemovedIsNamedAndFailsTheRun) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a folder of another user needs root";
  as_a_user();
  const fs::path fifo = notes() / "go";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  tool_then("echo \"$HOME\" > '" + (notes() / "home").string() + "'\nread go < '" + fifo.string() + "'");
  const pid_t run = start_suite({"--exact", "golden_list_empty"});
  fs::path home;
  for (int i = 0; i < 500 && home.empty(); ++i) {
    std::string text = e2e::read_file(notes() / "home");
    if (text.ends_with("\n")) home = text.substr(0, text.size() - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_FALSE(home.empty());
  const fs::path locked = home / "locked";
  fs::create_directory(locked);
  e2e::write_file(locked / "file", "x");
  ASSERT_EQ(::chown(locked.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  int go = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(go, 0);
  EXPECT_EQ(::write(go, "go\n", 3), 3);
  ::close(go);
  int status = 0;
  ASSERT_EQ(::waitpid(run, &status, 0), run);
  const std::string err = e2e::read_file(err_file());
  ::chmod(locked.c_str(), 0755);
  fs::remove_all(home);
  if (err.starts_with("setpriv: ")) GTEST_SKIP() << "root cannot give up its file capabilities here: " << err;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 101) << status;
  EXPECT_EQ(e2e::scrub(e2e::read_file(out_file())), passed_run({"golden_list_empty"}));
  EXPECT_EQ(err, "error: could not remove the temporary folder " + text::debug_path(home) +
                     ": Permission denied (os error 13) at path " + text::debug_path(locked / "file") + "\n");
}

}  // namespace
}  // namespace golden_e2e
