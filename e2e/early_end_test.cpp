// A run that stops while tests are still running (--fail-fast, a report that
// can no longer be written) ends their tools with all they started and
// removes their homes before the process ends; its output and exit status
// are those of the stop alone.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "e2e/golden_fixture.hpp"
#include "test_support/process_watch.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;

const std::string kSuite = "tests/golden_jux.cpp";

class EarlyEnd : public GoldenSuite {
 protected:
  // golden_list_empty's tool waits for go(), then exits 3; the tools of the
  // other tests leave a child, note both and wait for it.
  void SetUp() override {
    GoldenSuite::SetUp();
    fs::path fifo = notes() / "go";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    default_tool("case \"$1\" in\n"
                 "list) read go < '" + fifo.string() + "'; exit 3 ;;\n"
                 "*) sleep 1000 & " + note_pids("$$ $!") + "  wait ;;\n"
                 "esac\n");
  }
  void go() const {
    int fd = ::open((notes() / "go").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "go\n", 3), 3);
    ::close(fd);
  }
  // Waits (bounded) until the two hanging trees are noted.
  bool hanging() const {
    for (int i = 0; i < 500; ++i) {
      if (noted_pids().size() >= 4) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // A run that a failed step left going is killed with what it started.
  void TearDown() override {
    if (run_ > 0) {
      ::kill(run_, SIGKILL);
      ::waitpid(run_, nullptr, 0);
      for (std::int64_t pid : noted_pids()) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    GoldenSuite::TearDown();
  }
  pid_t start(const std::vector<std::string>& args, e2e::EnvChanges env = {}, int stdout_fd = -1) {
    return run_ = start_suite(args, std::move(env), stdout_fd);
  }
  int status() {
    int status = 0;
    EXPECT_EQ(::waitpid(run_, &status, 0), run_);
    run_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void nothing_left() const {
    EXPECT_EQ(e2e::sandbox_dirs(tmp()), std::vector<std::string>{});
    std::vector<std::int64_t> started = noted_pids();
    EXPECT_EQ(started.size(), 4u);
    EXPECT_EQ(test_support::survivors(started), std::vector<std::int64_t>{});
  }

  pid_t run_ = -1;
  const std::vector<std::string> three_tests{"--test-threads", "3", "--exact", "golden_list_empty", "golden_stop_all",
                                             "golden_setup"};
};

// The first failure ends the run while two tests hang in their tools.
TEST_F(EarlyEnd, FailFastEndsTheTestsStillRunning) {
  std::vector<std::string> args = three_tests;
  args.insert(args.end(), {"-Z", "unstable-options", "--fail-fast"});
  start(args, {{"JUX_TEST_UNSTABLE", "1"}});
  ASSERT_TRUE(hanging());
  go();
  EXPECT_EQ(status(), 101);
  std::string expected = failed_run({{"golden_list_empty", call_site(kSuite, "check_exit_code(out)", "golden_list_empty"),
                                      "assertion `left == right` failed: exit code mismatch for list_empty\n"
                                      "  left: 3\n right: 0"}},
                                    3);
  EXPECT_EQ(e2e::scrub(e2e::read_file(out_file())), expected);
  EXPECT_EQ(e2e::read_file(err_file()), "");
  nothing_left();
}

// The reader of the report goes away (as `golden_jux | head -n 2` does):
// the next report line fails, and the run ends with that error.
TEST_F(EarlyEnd, ClosedReportPipeEndsTheTestsStillRunning) {
  int report[2];
  ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
  start(three_tests, {}, report[1]);
  ::close(report[1]);
  std::string head;
  char buffer[256];
  while (head != "\nrunning 3 tests\n") {
    ssize_t n = ::read(report[0], buffer, sizeof buffer);
    ASSERT_GT(n, 0) << head;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  ASSERT_TRUE(hanging());
  ::close(report[0]);
  go();
  EXPECT_EQ(status(), 101);
  EXPECT_EQ(e2e::read_file(err_file()),
            "error: io error when running tests: Os { code: 32, kind: BrokenPipe, message: \"Broken pipe\" }\n");
  nothing_left();
}

// With bless, a crash that fails fast ends the run: neither the crash nor
// the tools that the end cut short are written into a golden file.
TEST_F(EarlyEnd, FailFastDuringABlessWritesNothing) {
  const fs::path golden_dir = e2e::fixture_root() / "tests/golden/jux";
  auto goldens = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(golden_dir)) {
      files[entry.path().filename().string()] = e2e::read_file(entry.path());
    }
    return files;
  };
  const auto before = goldens();
  const std::string fifo = (notes() / "go").string();
  default_tool("case \"$1\" in\n"
               "list) read go < '" + fifo + "'; kill -9 $$ ;;\n"
               "*) sleep 1000 & " + note_pids("$$ $!") + "  wait ;;\n"
               "esac\n");
  std::vector<std::string> args = three_tests;
  args.insert(args.end(), {"-Z", "unstable-options", "--fail-fast"});
  start(args, {{"JUX_TEST_UNSTABLE", "1"}, {"JUX_BLESS", "1"}});
  ASSERT_TRUE(hanging());
  go();
  EXPECT_EQ(status(), 101);
  const std::string out = e2e::read_file(out_file());
  EXPECT_NE(out.find("Failed to bless " + (golden_dir / "list_empty.exitcode").string() +
                     ": the tool ended by signal SIGKILL (9), and a crash is never blessed; nothing was written\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(goldens(), before);
  nothing_left();
}

// The report goes to a file under a file-size limit: the write that crosses
// it fails as a write to a full disk would (no death by SIGXFSZ), and the run
// ends with that error, its tools and homes gone. The JSON report's line of
// the failed test holds its output, which crosses the limit; the tools' own
// notes stay below it.
TEST_F(EarlyEnd, FileSizeLimitEndsTheRunLikeAFullDisk) {
  default_tool("case \"$1\" in\n"
               "list) read go < '" + (notes() / "go").string() + "'; head -c 6000 /dev/zero | tr '\\0' x ;;\n"
               "*) sleep 1000 & " + note_pids("$$ $!") + "  wait ;;\n"
               "esac\n");
  launcher = {"/usr/bin/prlimit", "--fsize=4096"};
  std::vector<std::string> args = three_tests;
  args.insert(args.end(), {"-Z", "unstable-options", "--format", "json"});
  start(args, {{"JUX_TEST_UNSTABLE", "1"}});
  ASSERT_TRUE(hanging());
  go();
  EXPECT_EQ(status(), 101);
  EXPECT_EQ(fs::file_size(out_file()), 4096u);
  EXPECT_EQ(e2e::read_file(err_file()),
            "error: io error when running tests: Os { code: 27, kind: FileTooLarge, message: \"File too large\" }\n");
  nothing_left();
}

}  // namespace
}  // namespace golden_e2e
