// Review: with JUX_REVIEW=1 a failed comparison writes nothing, and a run on
// a real terminal (tmux) asks about each differing golden file after the
// summary. Anywhere else nothing is asked and nothing written.
#include <unistd.h>

#include <cstdint>
#include <random>

#include "e2e/golden_fixture.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;

fs::path golden_path(const std::string& name) { return e2e::fixture_root() / "tests/golden/jux" / name; }

std::string quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool have_tmux() { return e2e::run({.program = "/bin/sh", .args = {"-c", "command -v tmux"}}).status == 0; }

const std::string kQuestion = "accept (a), skip (s) or quit (q)? ";

// `command` (its words) run on a real terminal, a tmux session of its own,
// with `env`; each step "N:key" types the key once N questions are on the
// screen, "N:!command" runs the shell command then. Gives the screen, with
// "status=N" after what the command wrote.
e2e::ProcessResult on_terminal(const std::vector<std::string>& command, const std::vector<std::string>& steps,
                               e2e::EnvChanges env) {
  const std::string socket = "jux-review-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
  std::string line;
  for (const std::string& word : command) line += (line.empty() ? "" : " ") + quoted(word);
  // $1 socket, $2 command line, $3.. steps.
  const std::string script = R"sh(
    s=$1 command=$2; shift 2
    tmux -L "$s" -f /dev/null new-session -d -s review -x 200 -y 100 \
      "$command; echo status=\$?; tmux -L '$s' wait-for -S done; exec cat" || exit 1
    for step in "$@"; do
      asked=${step%%:*} key=${step#*:} waited=0
      until [ "$(tmux -L "$s" capture-pane -p -t review -S -100 | grep -c 'or quit (q)?')" -ge "$asked" ]; do
        waited=$((waited + 1)); [ $waited -gt 100 ] && { tmux -L "$s" capture-pane -p -t review -S -100; tmux -L "$s" kill-server; exit 3; }
        sleep 0.1
      done
      case $key in
        !*) sh -c "${key#!}" ;;
        *) tmux -L "$s" send-keys -t review "$key" ;;
      esac
    done
    timeout 15 tmux -L "$s" wait-for done; status=$?
    tmux -L "$s" capture-pane -p -t review -S -100
    tmux -L "$s" kill-server
    exit $status)sh";
  std::vector<std::string> args{"-c", script, "sh", socket, line};
  args.insert(args.end(), steps.begin(), steps.end());
  env.emplace("TERM", "xterm-256color");
  env.emplace("TMUX", std::nullopt);
  env.emplace("JUX_REVIEW", "1");
  return e2e::run({.program = "/bin/sh", .args = std::move(args), .env = std::move(env)});
}

// The head and difference of each of the three differing files, as review shows them.
std::string cleanup_item(int of) {
  return "review " + std::to_string(of) + " of 3: cleanup_session_empty, " +
         golden_path("cleanup_session_empty.exitcode").string() + "\nexit code: golden 7, actual 0\n" + kQuestion;
}
std::string list_item(int of) {
  return "review " + std::to_string(of) + " of 3: list_empty, " + golden_path("list_empty.stdout").string() + "\n" +
         "--- " + golden_path("list_empty.stdout").string() + "\n+++ actual\n@@ -1 +1 @@\n-listeners: 1\n"
         "+listeners: 0\n" + kQuestion;
}
std::string setup_item(int of) {
  return "review " + std::to_string(of) + " of 3: setup, " + golden_path("setup.exitcode").string() +
         "\nexit code: golden 5, actual 0\n" + kQuestion;
}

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
  // The suite run of the three, one at a time, after `before` (a wrapper's words).
  std::vector<std::string> run_all(std::vector<std::string> before = {}, const char* threads = "1") const {
    before.insert(before.end(), {e2e::golden_jux_fixture(), "--test-threads", threads});
    for (const std::string& test : differing()) before.push_back(test);
    return before;
  }
};

// tmux answers each question once it is on the screen (keys typed before a
// question are discarded); the screen and the files tell what happened.
TEST_F(GoldenReview, AnswersOnATerminalAcceptSkipAndQuit) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  const auto r = on_terminal(run_all(), {"1:x", "1:a", "2:s", "3:q"}, {{"TMPDIR", tmp().string()}});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string screen = cleanup_item(1) + "accept\n\n" + list_item(2) + "skip\n\n" + setup_item(3) +
                             "quit\n\nreview: 1 accepted, 1 skipped, 1 not reviewed\n\nstatus=101\n";
  EXPECT_NE(r.out.find("finished in"), std::string::npos) << r.out;
  // "x" is no answer: nothing echoed, the question still open for "a".
  EXPECT_NE(r.out.find(screen), std::string::npos) << r.out;

  EXPECT_EQ(e2e::read_file(golden_path("cleanup_session_empty.exitcode")), "0\n");
  EXPECT_EQ(e2e::read_file(golden_path("list_empty.stdout")), "listeners: 1\n");
  EXPECT_EQ(e2e::read_file(golden_path("setup.exitcode")), "5\n");
  const auto next =
      suite({"--test-threads", "1", "--exact", "golden_cleanup_session_empty", "golden_list_empty", "golden_setup"});
  EXPECT_EQ(next.status, 101);
  EXPECT_NE(next.out.find("test golden_cleanup_session_empty ... ok"), std::string::npos) << next.out;
  EXPECT_NE(next.out.find("test golden_list_empty ... FAILED"), std::string::npos) << next.out;
  EXPECT_NE(next.out.find("test golden_setup ... FAILED"), std::string::npos) << next.out;
}

// Goldens too large to match are shown as such, never read whole (under an
// address-space limit far below their size), and accepted like any other.
TEST_F(GoldenReview, GoldensTooLargeToMatchAreNotShown) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  if (e2e::kSanitized) GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
  for (const char* name : {"list_empty.stdout", "setup.exitcode"}) {
    fs::resize_file(golden_path(name), std::uintmax_t{8} << 30);
  }
  const auto r = on_terminal({"/usr/bin/prlimit", "--as=1073741824", e2e::golden_jux_fixture(), "--test-threads", "1",
                              "golden_list_empty", "golden_setup"},
                             {"1:a", "2:a"}, {{"TMPDIR", tmp().string()}});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("review 1 of 2: list_empty, " + golden_path("list_empty.stdout").string() +
                       "\n(the golden file is too large)\n--- " + golden_path("list_empty.stdout").string() +
                       "\n+++ actual\n@@ -0,0 +1 @@\n+listeners: 0\n" + kQuestion + "accept\n\nreview 2 of 2: setup, " +
                       golden_path("setup.exitcode").string() + "\nexit code: golden too large, actual 0\n" + kQuestion +
                       "accept\n\nreview: 2 accepted, 0 skipped\n\nstatus=101\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(e2e::read_file(golden_path("list_empty.stdout")), "listeners: 0\n");
  EXPECT_EQ(e2e::read_file(golden_path("setup.exitcode")), "0\n");
}

// Ctrl-D quits as "q" does, at any question.
TEST_F(GoldenReview, CtrlDQuits) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  const auto r = on_terminal(run_all(), {"1:s", "2:C-d"}, {{"TMPDIR", tmp().string()}});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(cleanup_item(1) + "skip\n\n" + list_item(2) +
                       "quit\n\nreview: 0 accepted, 1 skipped, 2 not reviewed\n\nstatus=101\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(e2e::read_file(golden_path("cleanup_session_empty.exitcode")), "7\n");
}

// An accept whose write fails (a golden folder that the suite may not
// write) says why and counts as skipped, once; the file stays.
TEST_F(GoldenReview, AFailedAcceptCountsAsSkipped) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = golden_path("").parent_path();
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  // Root, whom permissions do not bind, runs the suite without the
  // capabilities that override them.
  std::vector<std::string> wrapper;
  if (::geteuid() == 0) wrapper = {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search"};
  const auto r = on_terminal(run_all(wrapper), {"1:a", "2:s", "3:q"}, {{"TMPDIR", tmp().string()}});
  ::chmod(dir.c_str(), 0755);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  if (r.out.find("setpriv: ") != std::string::npos) GTEST_SKIP() << "root cannot give up its file capabilities: " << r.out;
  EXPECT_NE(r.out.find(cleanup_item(1) + "accept\nFailed to write " + golden_path("cleanup_session_empty.exitcode").string() +
                       ": Permission denied (os error 13)\n\n" + list_item(2) + "skip\n\n" + setup_item(3) +
                       "quit\n\nreview: 0 accepted, 2 skipped, 1 not reviewed\n\nstatus=101\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(e2e::read_file(golden_path("cleanup_session_empty.exitcode")), "7\n");
}

// Tests that finish in the reverse of their names' order (three at once,
// the first by name the slowest): the questions come in path order still.
TEST_F(GoldenReview, ItemsComeInPathOrderWhateverOrderTestsFinishIn) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string tool = other_tool("case \"$1\" in\n  cleanup-session) sleep 1 ;;\n  list) sleep 0.5 ;;\nesac\n"
                                      "exec '" + e2e::stand_in_tool() + "' \"$@\"\n");
  const auto r = on_terminal(run_all({}, "3"), {"1:s", "2:s", "3:s"},
                             {{"TMPDIR", tmp().string()}, {"JUX_BINARY", tool}});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(cleanup_item(1) + "skip\n\n" + list_item(2) + "skip\n\n" + setup_item(3) +
                       "skip\n\nreview: 0 accepted, 3 skipped\n\nstatus=101\n"),
            std::string::npos)
      << r.out;
}

// A key typed while the tests still run is no answer to the first
// question, which waits for a key typed once it is asked.
TEST_F(GoldenReview, KeysTypedBeforeTheQuestionAreDiscarded) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path go = notes() / "go";
  const std::string tool = other_tool("while [ ! -e '" + go.string() + "' ]; do sleep 0.05; done\n"
                                      "exec '" + e2e::stand_in_tool() + "' \"$@\"\n");
  const auto r = on_terminal(run_all(), {"0:a", "0:!touch '" + go.string() + "'", "1:s", "2:s", "3:s"},
                             {{"TMPDIR", tmp().string()}, {"JUX_BINARY", tool}});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(cleanup_item(1) + "skip\n\n" + list_item(2) + "skip\n\n" + setup_item(3) +
                       "skip\n\nreview: 0 accepted, 3 skipped\n\nstatus=101\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(e2e::read_file(golden_path("cleanup_session_empty.exitcode")), "7\n");
}

// A test that fails its first try and passes its second (flaky) has nothing
// to review: its first try's item is taken back, and only the other
// differing files are counted.
TEST_F(GoldenReview, APassOnALaterTryWithdrawsTheItem) {
  golden("cleanup_session_empty.exitcode", "0\n");
  const std::string calls = (notes() / "calls").string();
  const std::string tool = other_tool("if [ \"$1\" = cleanup-session ] && [ ! -e '" + calls + "' ]; then\n"
                                      "  touch '" + calls + "'; exit 3\nfi\n"
                                      "exec '" + e2e::stand_in_tool() + "' \"$@\"\n");
  std::vector<std::string> args{"--test-threads", "1"};
  for (const std::string& test : differing()) args.push_back(test);
  const auto r = suite(args, {{"JUX_REVIEW", "1"}, {"JUX_TEST_RETRIES", "1"}, {"JUX_BINARY", tool}});
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find("test golden_cleanup_session_empty ... ok (flaky: passed on try 2 of 2)\n"), std::string::npos)
      << r.out;
  EXPECT_TRUE(r.out.ends_with(
      "review: standard input is not a terminal; 2 differing golden files not reviewed, nothing written\n\n"))
      << r.out;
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
