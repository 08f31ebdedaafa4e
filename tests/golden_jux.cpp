// The golden-output suite of jux: nine scenarios, each run in a fresh sandbox
// home and held against the files in tests/golden/jux.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "golden/assertions.hpp"
#include "golden/golden_compare.hpp"
#include "golden/golden_files.hpp"
#include "golden/golden_run.hpp"
#include "golden/golden_workflow.hpp"
#include "golden/sandbox_home.hpp"
#include "golden/tool_command.hpp"
#include "platform/files/file_io.hpp"
#include "platform/files/temp_dir.hpp"
#include "platform/process/process.hpp"
#include "runner/runner.hpp"
#include "tests/golden_tests.hpp"
#include "text/lossy_text.hpp"

namespace jux {
namespace {

using golden::check_equal;
using golden::check_equal_explained;
using golden::check_true;
using golden::fail_test;
using golden::require_ok;
using golden::SandboxHome;

// The steps a scenario is made of, over the golden workflow's run, for the
// scenario's golden case. Their checks are made here, so that a failure
// names the step of the suite that met it.
class Steps {
 public:
  // Keeps a reference and a view, not copies, so the run and the characters behind golden_case
  // must outlive this object. The scenarios meet this because their names are string literals.
  Steps(golden::GoldenRun& run, std::string_view golden_case) : run_(run), case_(golden_case) {}

 protected:
  // A fresh folder under the system's temporary directory that holds only
  // the suite's home files.
  SandboxHome make_sandbox_home() {
    SandboxHome home(require_ok(platform::make_temp_dir()));
    for (const golden::HomeFile& file : run_.suite().home_files) {
      // file.path may be nested, as with .claude/settings.json, so the parent folders are made
      // before the file is written into them.
      const std::filesystem::path path = home.dir() / file.path;
      require_ok(platform::create_dir_all(path.parent_path()));
      require_ok(platform::write_file(path, file.content));
    }
    return home;
  }

  // Hands back the Result unopened, so each scenario decides what a failed start means: most pass
  // it to require_ok with their own message, while the closing stop in golden_deliver drops it.
  platform::Result<platform::CapturedRun> run_tool(const SandboxHome& home, std::vector<std::string> args) {
    return golden::run_tool(run_, home, std::move(args));
  }
  // Only builds the command; nothing runs until the scenario gives it to platform::run_captured.
  platform::Command pipeline_command(const SandboxHome& home, std::string script) {
    return golden::pipeline_command(run_, home, std::move(script));
  }
  std::string tool_script(std::string_view pattern) { return golden::tool_script(pattern); }

  // Reached only when settle_exit_code has left the comparison to the suite. An unreadable file
  // fails the test with the path in its message, before the content is parsed.
  std::int32_t golden_exit_code() {
    const std::filesystem::path path = run_.golden_file(case_, ".exitcode");
    auto content = golden::read_golden_text(path, golden::exit_code_limit());
    if (!content) fail_test(golden::read_failure_text(path, content.error()));
    return require_ok(golden::parse_exit_code(content.value()));
  }

  // The read limit is derived from the size of the actual output, so the caller must have the
  // run's result before it asks for the golden.
  std::string golden_stdout(std::size_t actual_size) {
    const std::filesystem::path path = run_.golden_file(case_, ".stdout");
    auto bytes = golden::read_golden(path, golden::output_limit(actual_size));
    if (!bytes) fail_test(golden::read_failure_text(path, bytes.error()));
    return std::move(bytes).value();
  }

  // The run's exit code against <case>.exitcode, unless bless settled it.
  void check_exit_code(const platform::CapturedRun& out, runner::SourceLocation loc = runner::SourceLocation::current()) {
    // Three outcomes: an error fails the test with its message, true ends the check here, and
    // false goes on to the comparison below.
    auto settled = golden::settle_exit_code(run_, case_, out);
    if (!settled) fail_test(settled.error().message);
    if (settled.value()) return;
    // The golden file is read while the arguments are evaluated, so a missing or malformed file is
    // reported as such and not as a mismatch.
    check_equal(golden::exit_code(out), golden_exit_code(), "exit code mismatch for " + std::string(case_), {run_, case_, ".exitcode", out}, loc);
  }

  // The run's standard output against <case>.stdout, byte for byte.
  void check_stdout(const platform::CapturedRun& out, runner::SourceLocation loc = runner::SourceLocation::current()) {
    auto settled = golden::settle_stdout(run_, case_, out);
    if (!settled) fail_test(settled.error().message);
    if (settled.value()) return;
    // A view into `out`, not a copy; it is valid only while the captured run is.
    const std::string_view actual = out.stdout_bytes.view();
    const std::string expected = golden_stdout(actual.size());
    const golden::GoldenSide side(run_, case_, ".stdout", out);
    std::optional<golden::Explanation> diff = golden::explain_stdout(run_, case_, expected, actual);
    // An explanation is optional. Without one, the plain check below decides alone, so equality is
    // tested whether or not a diff was made.
    if (diff) check_equal_explained(actual, expected, diff->text, diff->marks, side, loc);
    check_equal(actual, expected, side, loc);
  }

  static text::LossyText stderr_text(const platform::CapturedRun& out) { return golden::stderr_text(out); }
  // A case-sensitive search for the marker anywhere in the text, so other output around it does
  // not fail a scenario.
  static bool contains(std::string_view text, std::string_view marker) {
    return text.find(marker) != std::string_view::npos;
  }

 private:
  golden::GoldenRun& run_;
  std::string_view case_;
};

// Made only of literal-type members, with a plain function pointer for the body, so that the whole
// table can be built, sorted and checked at compile time.
struct Scenario {
  std::string_view name;
  std::size_t line;  // where the name stands
  // Counted from 1: "GOLDEN_SCENARIO(" has 16 characters and sizeof adds the terminating null,
  // which gives 17, the column of the name's first letter.
  std::size_t column;
  void (*body)(golden::GoldenRun& run, std::string_view golden_case);
};

// Gives each scenario type a function of the one signature that Scenario::body can point to. The
// object is built anew for every call, so steps keep nothing from an earlier run.
template <class S>
void run_scenario(golden::GoldenRun& run, std::string_view golden_case) {
  S(run, golden_case).body();
}

// The scenarios in the order they are written, numbered by the counter; a
// number that names none holds an empty scenario.
template <int N>
constexpr Scenario kScenarioAt{};
// Each use of __COUNTER__ yields the next integer, so this takes the number just before the first
// scenario's. If it were 0, the nine scenarios would hold 1 to 9 and kScenariosEnd 10.
constexpr int kScenariosStart = __COUNTER__;

// Defines a scenario, its body made of the steps above, and records where its
// name stands, for the test's span: on the macro's line, just after
// "GOLDEN_SCENARIO(" at the line's start.
#define GOLDEN_SCENARIO(name)                                                                          \
  struct name : Steps {                                                                                \
    using Steps::Steps;                                                                                \
    void body();                                                                                       \
  };                                                                                                   \
  template <>                                                                                          \
  constexpr Scenario kScenarioAt<__COUNTER__>{#name, __LINE__, sizeof("GOLDEN_SCENARIO("), run_scenario<name>}; \
  void name::body()

// The one scenario that also holds standard output against a golden file; the hint is looked for
// on standard error.
GOLDEN_SCENARIO(golden_list_empty) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"list"}), "failed to run jux.sh list");
  check_exit_code(out);
  check_stdout(out);
  const text::LossyText err = stderr_text(out);
  if (!contains(err, "No online listeners. Pass --all to include offline.")) {
    fail_test("list_empty stderr should contain the LIST-05 hint, got: " + err);
  }
}

// The two markers are checked separately, so the failure message says which of them is absent.
GOLDEN_SCENARIO(golden_unknown_cmd) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"foobar"}), "failed to run jux.sh foobar");
  check_exit_code(out);
  const text::LossyText err = stderr_text(out);
  if (!contains(err, "foobar")) fail_test("unknown_cmd stderr should mention 'foobar', got: " + err);
  if (!contains(err, "Usage:")) fail_test("unknown_cmd stderr should contain 'Usage:', got: " + err);
}

// No setup comes first, so the id is unknown in this fresh home, and the STOPPED line is expected
// all the same.
GOLDEN_SCENARIO(golden_stop_nonexistent) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"stop", "nosuchid"}), "failed to run jux.sh stop nosuchid");
  check_exit_code(out);
  const text::LossyText err = stderr_text(out);
  if (!contains(err, "STOPPED:nosuchid")) {
    fail_test("stop_nonexistent stderr should contain 'STOPPED:nosuchid', got: " + err);
  }
}

// Judged by its exit code alone; neither output stream is looked at.
GOLDEN_SCENARIO(golden_cleanup_session_empty) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"cleanup-session"}), "failed to run jux.sh cleanup-session");
  check_exit_code(out);
}

GOLDEN_SCENARIO(golden_session_resume_empty) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"session-resume"}), "failed to run jux.sh session-resume");
  check_exit_code(out);
}

// Looks at both what the tool reports and what it leaves on disk, since a READY line alone would
// not show that the file was made.
GOLDEN_SCENARIO(golden_setup) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"setup", "testid"}), "failed to run jux.sh setup testid");
  check_exit_code(out);
  const text::LossyText err = stderr_text(out);
  if (!contains(err, "READY:testid")) fail_test("setup stderr should contain 'READY:testid', got: " + err);
  // The home was made fresh for this scenario, so the file can only come from the setup run above.
  // The second argument is the condition's text.
  check_true(home.path().join(".kvo/juxery/testid/ready").exists(),
             R"(home.path().join(".kvo/juxery/testid/ready").exists())");
}

// All three runs share one home: deliver can find recvr only because setup ran there before it.
GOLDEN_SCENARIO(golden_deliver) {
  SandboxHome home = make_sandbox_home();
  // Preparation only: how setup ended is not looked at.
  (void)require_ok(run_tool(home, {"setup", "recvr"}), "setup recvr failed");
  // The message arrives on standard input through a pipe, which an argument list cannot express,
  // hence a script instead of run_tool.
  platform::Command deliver = pipeline_command(home, tool_script("echo 'hello world' | {} deliver recvr senderid"));
  platform::CapturedRun out = require_ok(platform::run_captured(deliver), "deliver failed");
  check_exit_code(out);
  const text::LossyText err = stderr_text(out);
  if (!contains(err, "SENT:recvr")) fail_test("deliver stderr should contain 'SENT:recvr', got: " + err);
  // Tidying up; nothing about this run can fail the test.
  (void)run_tool(home, {"stop", "recvr"});
}

// The counterpart of golden_deliver: the same kind of pipeline with no setup before it, so the
// target does not exist.
GOLDEN_SCENARIO(golden_deliver_no_target) {
  SandboxHome home = make_sandbox_home();
  platform::Command deliver = pipeline_command(home, tool_script("echo 'msg' | {} deliver nosuchid fromid"));
  platform::CapturedRun out = require_ok(platform::run_captured(deliver), "deliver_no_target failed");
  check_exit_code(out);
  const text::LossyText err = stderr_text(out);
  if (!contains(err, "NO_PERCH:nosuchid")) {
    fail_test("deliver_no_target stderr should contain 'NO_PERCH:nosuchid', got: " + err);
  }
}

// Covers --all in a home where nothing has been set up.
GOLDEN_SCENARIO(golden_stop_all) {
  SandboxHome home = make_sandbox_home();
  platform::CapturedRun out = require_ok(run_tool(home, {"stop", "--all"}), "failed to run jux.sh stop --all");
  check_exit_code(out);
}

// Must stay below the last scenario: one written after it would compile but fall outside the
// counted range and never reach the table.
constexpr int kScenariosEnd = __COUNTER__;

// Index 0 maps to the number after kScenariosStart, index 1 to the next, and so on, which restores
// the written order.
template <std::size_t... I>
constexpr auto written_scenarios(std::index_sequence<I...>) {
  return std::array<Scenario, sizeof...(I)>{kScenarioAt<kScenariosStart + 1 + static_cast<int>(I)>...};
}

// In name order, as the runner takes them.
constexpr auto kScenarios = [] {
  // Both ends use up a number of their own, hence the extra 1: with ends 0 and 10 the count is 10
  // - 0 - 1 = 9.
  auto scenarios = written_scenarios(std::make_index_sequence<kScenariosEnd - kScenariosStart - 1>());
  // Plain byte order, in which a name comes before its own extensions: golden_deliver precedes
  // golden_deliver_no_target.
  std::sort(scenarios.begin(), scenarios.end(), [](const Scenario& a, const Scenario& b) { return a.name < b.name; });
  return scenarios;
}();
// A stray __COUNTER__ in the range takes a number for which no specialization exists, so the
// primary template's empty name shows up here.
static_assert(std::none_of(kScenarios.begin(), kScenarios.end(), [](const Scenario& s) { return s.name.empty(); }),
              "nothing but GOLDEN_SCENARIO may count between the two ends of the scenarios");
// Comparing neighbours is enough because the sort has put equal names side by side.
static_assert(std::adjacent_find(kScenarios.begin(), kScenarios.end(),
                                 [](const Scenario& a, const Scenario& b) { return a.name == b.name; }) ==
                  kScenarios.end(),
              "two scenarios share a name");

// The scenario's golden case is its name without the prefix.
constexpr std::string_view golden_case(std::string_view name) {
  // "golden_list_empty" becomes "list_empty", so its files are list_empty.exitcode and
  // list_empty.stdout. A name without the prefix is used whole. The result is a view into `name`.
  constexpr std::string_view prefix = "golden_";
  return name.starts_with(prefix) ? name.substr(prefix.size()) : name;
}

// The span covers just the name, its end column one past the last letter: golden_list_empty has 17
// letters, so it runs from 17 to 34. The body copies the scenario but refers to the workflow.
runner::TestEntry golden_test(const Scenario& scenario, golden::Workflow& workflow) {
  return {
      .name = scenario.name,
      .source_path = __FILE__,
      .start_line = scenario.line,
      .start_col = scenario.column,
      .end_line = scenario.line,
      .end_col = scenario.column + scenario.name.size(),
      .kind = runner::TestKind::Integration,
      .body = [&workflow, scenario]() -> std::optional<std::string> {
        // run() is asked for when the test executes, not when the table is built, which main does
        // before it hands the workflow's hooks to the runner.
        scenario.body(workflow.run(), golden_case(scenario.name));
        return std::nullopt;
      },
  };
}

}  // namespace

// Keeps the sorted order of kScenarios, one entry for each scenario.
std::vector<runner::TestEntry> golden_tests(golden::Workflow& workflow) {
  std::vector<runner::TestEntry> tests;
  for (const Scenario& scenario : kScenarios) tests.push_back(golden_test(scenario, workflow));
  return tests;
}

}  // namespace jux
