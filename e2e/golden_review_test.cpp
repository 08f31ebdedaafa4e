// Review: with JUX_REVIEW=1 a failed comparison writes nothing, and a run on
// a real terminal (tmux) asks about each differing golden file after the
// summary. Anywhere else nothing is asked and nothing written.
#include <unistd.h>

#include <random>

#include "e2e/golden_fixture.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;

fs::path golden_path(const std::string& name) { return e2e::fixture_root() / "tests/golden/jux" / name; }

class GoldenReview : public GoldenSuite {
 protected:
  // Three differing files, in the order review offers them.
  void SetUp() override {
    GoldenSuite::SetUp();
    golden("cleanup_session_empty.exitcode", "7\n");
    golden("list_empty.stdout", "listeners: 1\n");
    golden("setup.exitcode", "5\n");
  }
  std::vector<std::string> differing() const {
    return {"golden_cleanup_session_empty", "golden_list_empty", "golden_setup"};
  }
};

// tmux answers each question once it is on the screen (keys typed before a
// question are discarded); the screen and the files tell what happened.
TEST_F(GoldenReview, AnswersOnATerminalAcceptSkipAndQuit) {
  if (e2e::run({.program = "/bin/sh", .args = {"-c", "command -v tmux"}}).status != 0) {
    GTEST_SKIP() << "tmux is not installed";
  }
  const std::string socket = "jux-review-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
  // $1 socket, $2 suite, $3.. "N:key": the key, sent once N questions are on the screen.
  const std::string script = R"sh(
    s=$1 suite=$2; shift 2
    tmux -L "$s" -f /dev/null new-session -d -s review -x 200 -y 100 \
      "'$suite' --test-threads 1 golden_cleanup_session_empty golden_list_empty golden_setup; \
       echo status=\$?; tmux -L '$s' wait-for -S done; exec cat" || exit 1
    for step in "$@"; do
      asked=${step%%:*} key=${step#*:} waited=0
      until [ "$(tmux -L "$s" capture-pane -p -t review -S -100 | grep -c 'or quit (q)?')" -ge "$asked" ]; do
        waited=$((waited + 1)); [ $waited -gt 100 ] && { tmux -L "$s" capture-pane -p -t review -S -100; tmux -L "$s" kill-server; exit 3; }
        sleep 0.1
      done
      tmux -L "$s" send-keys -t review "$key"
    done
    timeout 30 tmux -L "$s" wait-for done; status=$?
    tmux -L "$s" capture-pane -p -t review -S -100
    tmux -L "$s" kill-server
    exit $status)sh";
  const auto r = e2e::run({.program = "/bin/sh",
                             .args = {"-c", script, "sh", socket, e2e::golden_jux_fixture(), "1:x", "1:a", "2:s", "3:q"},
                             .env = {{"TERM", "xterm-256color"},
                                     {"TMUX", std::nullopt},
                                     {"JUX_REVIEW", "1"},
                                     {"TMPDIR", tmp().string()}}});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string question = "accept (a), skip (s) or quit (q)? ";
  const std::string screen =
      "review 1 of 3: cleanup_session_empty, " + golden_path("cleanup_session_empty.exitcode").string() + "\n"
      "exit code: golden 7, actual 0\n" + question + "accept\n\n"
      "review 2 of 3: list_empty, " + golden_path("list_empty.stdout").string() + "\n"
      "--- " + golden_path("list_empty.stdout").string() + "\n"
      "+++ actual\n"
      "@@ -1 +1 @@\n"
      "-listeners: 1\n"
      "+listeners: 0\n" + question + "skip\n\n"
      "review 3 of 3: setup, " + golden_path("setup.exitcode").string() + "\n"
      "exit code: golden 5, actual 0\n" + question + "quit\n\n"
      "review: 1 accepted, 1 skipped, 1 not reviewed\n\n"
      "status=101\n";
  EXPECT_NE(r.out.find("finished in"), std::string::npos) << r.out;
  // "x" is no answer: nothing echoed, the question still open for "a".
  EXPECT_NE(r.out.find(screen), std::string::npos) << r.out;

  EXPECT_EQ(e2e::read_file(golden_path("cleanup_session_empty.exitcode")), "0\n");
  EXPECT_EQ(e2e::read_file(golden_path("list_empty.stdout")), "listeners: 1\n");
  EXPECT_EQ(e2e::read_file(golden_path("setup.exitcode")), "5\n");
  const auto next = suite({"--test-threads", "1", "golden_cleanup_session_empty", "golden_list_empty", "golden_setup"});
  EXPECT_EQ(next.status, 101);
  EXPECT_NE(next.out.find("test golden_cleanup_session_empty ... ok"), std::string::npos) << next.out;
  EXPECT_NE(next.out.find("test golden_list_empty ... FAILED"), std::string::npos) << next.out;
  EXPECT_NE(next.out.find("test golden_setup ... FAILED"), std::string::npos) << next.out;
}

// Standard input not a terminal (CI): the plain failed run and one line,
// nothing written. A report for machines puts the line on standard error.
TEST_F(GoldenReview, WithoutATerminalNothingIsAskedOrWritten) {
  const std::vector<std::string> tests = differing();
  std::vector<std::string> args{"--test-threads", "1"};
  args.insert(args.end(), tests.begin(), tests.end());
  const auto plain = suite(args);
  const auto r = suite(args, {{"JUX_REVIEW", "1"}});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(e2e::scrub(r.out),
            e2e::scrub(plain.out) +
                "review: standard input is not a terminal; 3 differing golden files not reviewed, nothing written\n\n");
  args.insert(args.end(), {"-Z", "unstable-options", "--format", "json"});
  const auto json = suite(args, {{"JUX_REVIEW", "1"}, {"JUX_TEST_UNSTABLE", "1"}});
  EXPECT_EQ(json.status, 101);
  EXPECT_EQ(json.err,
            "review: only a pretty or terse report is reviewed; 3 differing golden files not reviewed, nothing "
            "written\n\n");
  EXPECT_EQ(e2e::read_file(golden_path("cleanup_session_empty.exitcode")), "7\n");
  EXPECT_EQ(e2e::read_file(golden_path("list_empty.stdout")), "listeners: 1\n");
  EXPECT_EQ(e2e::read_file(golden_path("setup.exitcode")), "5\n");
}

// A bad value, and review with bless, stop the run before its first line.
TEST_F(GoldenReview, BadSettingsStopTheRun) {
  const struct {
    e2e::EnvChanges env;
    std::string message;
  } cases[] = {
      {{{"JUX_REVIEW", "yes"}}, "JUX_REVIEW should be 0 or 1, but is `yes`"},
      {{{"JUX_REVIEW", "1"}, {"JUX_BLESS", "1"}},
       "JUX_REVIEW and JUX_BLESS cannot both be on: bless writes every differing golden file without asking"},
  };
  for (const auto& c : cases) {
    const auto r = suite({"golden_setup"}, c.env);
    EXPECT_EQ(r.status, 101) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_NE(r.err.find("panicked at"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\n" + c.message + "\n"), std::string::npos) << r.err;
  }
  EXPECT_EQ(e2e::read_file(golden_path("setup.exitcode")), "5\n");
}

}  // namespace
}  // namespace golden_e2e
