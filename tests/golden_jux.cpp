// The golden-output suite of jux: nine scenarios, each run in a fresh sandbox
// home and held against the files in tests/golden/jux.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "golden/assertions.hpp"
#include "golden/fixture_paths.hpp"
#include "golden/golden_compare.hpp"
#include "golden/golden_files.hpp"
#include "golden/golden_workflow.hpp"
#include "golden/sandbox_home.hpp"
#include "golden/tool_command.hpp"
#include "platform/files/file_io.hpp"
#include "platform/files/temp_dir.hpp"
#include "platform/process/process.hpp"
#include "runner/runner.hpp"

namespace golden {
namespace {

struct Scenario {
  std::string_view name;
  std::size_t line;    // where the name stands
  std::size_t column;
  void (*body)();
};

// Defines a scenario and records where its name stands, for the test's span:
// on the macro's line, just after "GOLDEN_SCENARIO(" at the line's start.
#define GOLDEN_SCENARIO(name)                                                             \
  void name();                                                                            \
  constexpr Scenario name##_scenario{#name, __LINE__, sizeof("GOLDEN_SCENARIO("), name}; \
  void name()

// The scenarios' shared steps. Their checks are made here, so that a failure
// names the step of the suite that met it.

// A fresh folder under the system's temporary directory that holds only
// .claude/settings.json.
SandboxHome make_sandbox_home() {
  SandboxHome home(require_ok(platform::make_temp_dir()));
  const std::filesystem::path claude = home.dir() / ".claude";
  require_ok(platform::create_dir_all(claude));
  require_ok(platform::write_file(claude / "settings.json", settings_text(slashed(default_tool_path()))));
  return home;
}

std::int32_t golden_exit_code(std::string_view golden_case) {
  const std::filesystem::path path = golden_file(golden_case, ".exitcode");
  auto content = read_golden_text(path);
  if (!content) fail_test(read_failure_text(path, content.error()));
  return require_ok(parse_exit_code(content.value()));
}

std::string golden_stdout(std::string_view golden_case) {
  const std::filesystem::path path = golden_file(golden_case, ".stdout");
  auto bytes = read_golden(path);
  if (!bytes) fail_test(read_failure_text(path, bytes.error()));
  return std::move(bytes).value();
}

// The run's exit code against <case>.exitcode, unless bless settled it.
void check_exit_code(const platform::CapturedRun& run, std::string_view golden_case,
                     runner::SourceLocation loc = runner::SourceLocation::current()) {
  const std::int32_t actual = exit_code(run);
  auto settled = settle_exit_code(golden_case, actual);
  if (!settled) fail_test(settled.error().message);
  if (settled.value()) return;
  check_equal(actual, golden_exit_code(golden_case), "exit code mismatch for " + std::string(golden_case), loc);
}

// The run's standard output against <case>.stdout, byte for byte.
void check_stdout(const platform::CapturedRun& run, std::string_view golden_case,
                  runner::SourceLocation loc = runner::SourceLocation::current()) {
  const std::string_view actual = run.stdout_bytes.view();
  auto settled = settle_stdout(golden_case, actual);
  if (!settled) fail_test(settled.error().message);
  if (settled.value()) return;
  const std::string expected = golden_stdout(golden_case);
  if (auto diff = explain_stdout(golden_case, expected, actual)) {
    check_equal_explained(actual, expected, diff->text, diff->marks, loc);
  }
  check_equal(actual, expected, loc);
}

bool contains(std::string_view text, std::string_view marker) { return text.find(marker) != std::string_view::npos; }

GOLDEN_SCENARIO(golden_list_empty) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"list"}), "failed to run jux.sh list");
  check_exit_code(out, "list_empty");
  check_stdout(out, "list_empty");
  std::string err = stderr_text(out);
  if (!contains(err, "No online listeners. Pass --all to include offline.")) {
    fail_test("list_empty stderr should contain the LIST-05 hint, got: " + err);
  }
}

GOLDEN_SCENARIO(golden_unknown_cmd) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"foobar"}), "failed to run jux.sh foobar");
  check_exit_code(out, "unknown_cmd");
  std::string err = stderr_text(out);
  if (!contains(err, "foobar")) fail_test("unknown_cmd stderr should mention 'foobar', got: " + err);
  if (!contains(err, "Usage:")) fail_test("unknown_cmd stderr should contain 'Usage:', got: " + err);
}

GOLDEN_SCENARIO(golden_stop_nonexistent) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"stop", "nosuchid"}), "failed to run jux.sh stop nosuchid");
  check_exit_code(out, "stop_nonexistent");
  std::string err = stderr_text(out);
  if (!contains(err, "STOPPED:nosuchid")) {
    fail_test("stop_nonexistent stderr should contain 'STOPPED:nosuchid', got: " + err);
  }
}

GOLDEN_SCENARIO(golden_cleanup_session_empty) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"cleanup-session"}), "failed to run jux.sh cleanup-session");
  check_exit_code(out, "cleanup_session_empty");
}

GOLDEN_SCENARIO(golden_session_resume_empty) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"session-resume"}), "failed to run jux.sh session-resume");
  check_exit_code(out, "session_resume_empty");
}

GOLDEN_SCENARIO(golden_setup) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"setup", "testid"}), "failed to run jux.sh setup testid");
  check_exit_code(out, "setup");
  std::string err = stderr_text(out);
  if (!contains(err, "READY:testid")) fail_test("setup stderr should contain 'READY:testid', got: " + err);
  check_true(home.path().join(".kvo/juxery/testid/ready").exists(),
             R"(home.path().join(".kvo/juxery/testid/ready").exists())");
}

GOLDEN_SCENARIO(golden_deliver) {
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

GOLDEN_SCENARIO(golden_deliver_no_target) {
  SandboxHome home = make_sandbox_home();
  platform::Command deliver = pipeline_command(home, tool_script("echo 'msg' | {} deliver nosuchid fromid"));
  platform::CapturedRun out = require_ok(platform::run_captured(deliver), "deliver_no_target failed");
  check_exit_code(out, "deliver_no_target");
  std::string err = stderr_text(out);
  if (!contains(err, "NO_PERCH:nosuchid")) {
    fail_test("deliver_no_target stderr should contain 'NO_PERCH:nosuchid', got: " + err);
  }
}

GOLDEN_SCENARIO(golden_stop_all) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"stop", "--all"}), "failed to run jux.sh stop --all");
  check_exit_code(out, "stop_all");
}

runner::TestEntry golden_test(const Scenario& scenario) {
  return {
      .name = scenario.name,
      .source_path = __FILE__,
      .start_line = scenario.line,
      .start_col = scenario.column,
      .end_line = scenario.line,
      .end_col = scenario.column + scenario.name.size(),
      .kind = runner::TestKind::Integration,
      .body = [body = scenario.body]() -> std::optional<std::string> {
        body();
        return std::nullopt;
      },
  };
}

// Sorted by name.
const auto kTests = std::to_array<runner::TestEntry>({
    golden_test(golden_cleanup_session_empty_scenario),
    golden_test(golden_deliver_scenario),
    golden_test(golden_deliver_no_target_scenario),
    golden_test(golden_list_empty_scenario),
    golden_test(golden_session_resume_empty_scenario),
    golden_test(golden_setup_scenario),
    golden_test(golden_stop_all_scenario),
    golden_test(golden_stop_nonexistent_scenario),
    golden_test(golden_unknown_cmd_scenario),
});

}  // namespace
}  // namespace golden

int main(int argc, char** argv) {
  std::vector<std::string> args = platform::program_args(argc, argv);
  runner::runner_entry(args, golden::kTests, golden::golden_workflow_hooks());
  return 0;
}
