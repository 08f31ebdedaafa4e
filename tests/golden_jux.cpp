// The golden-output suite of jux: nine scenarios, each run in a fresh sandbox
// home and held against the files in tests/golden/jux.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.hpp"
#include "runner/runner.hpp"
#include "tests/check.hpp"
#include "tests/golden_compare.hpp"
#include "tests/sandbox_home.hpp"
#include "tests/tool_command.hpp"

namespace golden {
namespace {

bool contains(std::string_view text, std::string_view marker) { return text.find(marker) != std::string_view::npos; }

void golden_list_empty() {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"list"}), "failed to run jux.sh list");
  check_exit_code(out, "list_empty");
  check_stdout(out, "list_empty");
  std::string err = stderr_text(out);
  if (!contains(err, "No online listeners. Pass --all to include offline.")) {
    fail_test("list_empty stderr should contain the LIST-05 hint, got: " + err);
  }
}

void golden_unknown_cmd() {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"foobar"}), "failed to run jux.sh foobar");
  check_exit_code(out, "unknown_cmd");
  std::string err = stderr_text(out);
  if (!contains(err, "foobar")) fail_test("unknown_cmd stderr should mention 'foobar', got: " + err);
  if (!contains(err, "Usage:")) fail_test("unknown_cmd stderr should contain 'Usage:', got: " + err);
}

void golden_stop_nonexistent() {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"stop", "nosuchid"}), "failed to run jux.sh stop nosuchid");
  check_exit_code(out, "stop_nonexistent");
  std::string err = stderr_text(out);
  if (!contains(err, "STOPPED:nosuchid")) {
    fail_test("stop_nonexistent stderr should contain 'STOPPED:nosuchid', got: " + err);
  }
}

void golden_cleanup_session_empty() {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"cleanup-session"}), "failed to run jux.sh cleanup-session");
  check_exit_code(out, "cleanup_session_empty");
}

void golden_session_resume_empty() {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"session-resume"}), "failed to run jux.sh session-resume");
  check_exit_code(out, "session_resume_empty");
}

void golden_setup() {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"setup", "testid"}), "failed to run jux.sh setup testid");
  check_exit_code(out, "setup");
  std::string err = stderr_text(out);
  if (!contains(err, "READY:testid")) fail_test("setup stderr should contain 'READY:testid', got: " + err);
  check_true(home.path().join(".kvo/juxery/testid/ready").exists(),
             R"(home.path().join(".kvo/juxery/testid/ready").exists())");
}

void golden_deliver() {
  SandboxHome home = make_sandbox_home();
  // Preparation only: how setup ended is not looked at.
  (void)require_ok(run_tool(home, {"setup", "recvr"}), "setup recvr failed");
  platform::Command deliver = pipeline_command(home, tool_script("echo 'hello world' | {} deliver recvr senderid"));
  platform::CapturedRun out = require_ok(platform::run_captured(deliver), "deliver failed");
  check_exit_code(out, "deliver");
  std::string err = stderr_text(out);
  if (!contains(err, "SENT:recvr")) fail_test("deliver stderr should contain 'SENT:recvr', got: " + err);
  // Tidying up; nothing about this run can fail the test.
  (void)run_tool(home, {"stop", "recvr"});
}

void golden_deliver_no_target() {
  SandboxHome home = make_sandbox_home();
  platform::Command deliver = pipeline_command(home, tool_script("echo 'msg' | {} deliver nosuchid fromid"));
  platform::CapturedRun out = require_ok(platform::run_captured(deliver), "deliver_no_target failed");
  check_exit_code(out, "deliver_no_target");
  std::string err = stderr_text(out);
  if (!contains(err, "NO_PERCH:nosuchid")) {
    fail_test("deliver_no_target stderr should contain 'NO_PERCH:nosuchid', got: " + err);
  }
}

void golden_stop_all() {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"stop", "--all"}), "failed to run jux.sh stop --all");
  check_exit_code(out, "stop_all");
}

// `line` is where the scenario's name stands above, at column 6 (after "void ").
runner::TestEntry golden_test(std::string_view name, std::size_t line, void (*scenario)()) {
  constexpr std::size_t kNameColumn = 6;
  return {
      .name = name,
      .source_path = __FILE__,
      .start_line = line,
      .start_col = kNameColumn,
      .end_line = line,
      .end_col = kNameColumn + name.size(),
      .kind = runner::TestKind::Integration,
      .body = [scenario]() -> std::optional<std::string> {
        scenario();
        return std::nullopt;
      },
  };
}

// Sorted by name.
const std::array<runner::TestEntry, 9> kTests{
    golden_test("golden_cleanup_session_empty", 51, golden_cleanup_session_empty),
    golden_test("golden_deliver", 73, golden_deliver),
    golden_test("golden_deliver_no_target", 86, golden_deliver_no_target),
    golden_test("golden_list_empty", 21, golden_list_empty),
    golden_test("golden_session_resume_empty", 57, golden_session_resume_empty),
    golden_test("golden_setup", 63, golden_setup),
    golden_test("golden_stop_all", 97, golden_stop_all),
    golden_test("golden_stop_nonexistent", 41, golden_stop_nonexistent),
    golden_test("golden_unknown_cmd", 32, golden_unknown_cmd),
};

}  // namespace
}  // namespace golden

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  runner::runner_entry(args, golden::kTests);
  return 0;
}
