/*
 * Runs one scenario as a test: fills a fresh sandbox home, starts the tool in it once per run and
 * holds the results against golden files. ScenarioBody carries what the steps share: the absolute
 * tool path and the placeholders, both set before the first step, and whether a run has crashed.
 * Steps go in file order in the same home, so a later one sees what an earlier one left. Exit code
 * and outputs go through settle_golden first and are compared here only when it leaves them open;
 * the home's tree comes last. A mismatch ends the test through fail.
 */
#include "golden/scenario_run.hpp"

#include <optional>
#include <string>
#include <vector>

#include "golden/blessed_files.hpp"
#include "golden/golden_compare.hpp"
#include "golden/golden_files.hpp"
#include "golden/golden_side.hpp"
#include "golden/home_tree.hpp"
#include "golden/output_match.hpp"
#include "golden/placeholders.hpp"
#include "golden/sandbox_home.hpp"
#include "golden/scenario_file.hpp"
#include "golden/slashed_path.hpp"
#include "golden/tool_command.hpp"
#include "platform/files/file_io.hpp"
#include "platform/files/os_string.hpp"
#include "platform/files/path_kind.hpp"
#include "platform/files/temp_dir.hpp"
#include "platform/process/crash_status.hpp"
#include "platform/process/process.hpp"
#include "runner/runner.hpp"
#include "text/debug_form.hpp"

namespace golden {
namespace {

// The spellings under which a path may turn up in output: the platform's own and the slashed one,
// the second left out when both are equal, so the list has one or two entries.
std::vector<std::string> forms_of(const std::filesystem::path& path) {
  std::vector<std::string> forms{platform::os_string(path)};
  std::string slashed_form = slashed(path);
  if (slashed_form != forms.front()) forms.push_back(std::move(slashed_form));
  return forms;
}

// One compared result of a run: its golden file's extension, its name in
// messages, and the actual bytes.
struct Output {
  std::string_view extension;  // ".stdout"
  std::string_view what;       // "standard output"
  std::string_view bytes;
};

class ScenarioBody {
 public:
  // Both references are kept, not copied, so run and file must outlive the object; run_scenario
  // uses it up within one statement.
  ScenarioBody(GoldenRun& run, const ScenarioFile& file) : run_(run), file_(file) {}

  void run() {
    const Scenario scenario = read();
    SandboxHome home = make_home();
    // Made absolute because the tool starts with the home as its working directory, where a
    // relative path would lead elsewhere.
    tool_ = std::filesystem::absolute(run_.tool());
    placeholders_ = {
        {"[HOME]", forms_of(home.dir())},
        {"[ROOT]", forms_of(run_.suite().root)},
        {"[TOOL]", forms_of(tool_)},
        {"[TMP]", forms_of(platform::system_temp_dir())},
    };
    // Output may also hold the path as it was given, so that spelling maps to [TOOL] too. Index 2
    // relies on the order of the list above. For build/tool given in /w, the forms cover both
    // /w/build/tool and build/tool.
    if (run_.tool() != tool_) {
      for (std::string& form : forms_of(run_.tool())) placeholders_[2].forms.push_back(std::move(form));
    }
    for (const ScenarioRun& step : scenario.runs) run_step(home, step);
    if (scenario.home) check_home(home, scenario.home_at);
  }

 private:
  runner::SourceLocation at(FilePoint point) const { return {file_.source_path, point.line, point.column}; }

  // Does not return, and the callers rely on it: they use a result's value right after the failed
  // case without an else. A default FilePoint places the failure at the file's start, 1:1.
  [[noreturn]] void fail(FilePoint point, std::string message, std::string_view after = {},
                         const runner::TextMarks& marks = {}) const {
    runner::fail_test(std::move(message), at(point), after, marks);
  }

  Scenario read() const {
    auto text = platform::read_regular_file(file_.path);
    if (!text) fail({}, read_failure_text(file_.path, text.error()));
    auto scenario = read_scenario(text.value());
    if (!scenario) {
      const ScenarioError& error = scenario.error();
      fail(error.at, file_.source_path + ":" + std::to_string(error.at.line) + ":" + std::to_string(error.at.column) +
                         ": " + error.what);
    }
    return std::move(scenario).value();
  }

  SandboxHome make_home() const {
    auto dir = platform::make_temp_dir();
    if (!dir) fail({}, "failed to make the sandbox home: " + dir.error().debug());
    SandboxHome home(std::move(dir).value());
    for (const HomeFile& file : run_.suite().home_files) {
      const std::filesystem::path path = home.dir() / platform::path_from_os_string(file.path);
      auto made = platform::create_dir_all(path.parent_path());
      // made carries the first error of the two steps: the file is written only once its parent
      // folders exist, and the one check below covers both.
      if (made) made = platform::write_file(path, file.content);
      if (!made) fail({}, "failed to fill the sandbox home: " + made.error().debug());
    }
    return home;
  }

  void run_step(const SandboxHome& home, const ScenarioRun& step) {
    platform::Command command{
        .program = platform::os_string(tool_),
        .args = step.args,
        .env = run_.suite().tool_environment(home.dir(), run_.tool()),
        .timeout = run_.settings().tool_timeout,
        .input = step.input,
        .working_dir = platform::os_string(home.dir()),
    };
    command.env.insert(command.env.end(), step.env.begin(), step.env.end());
    auto ran = platform::run_captured(command);
    if (!ran) fail(step.header, "run " + step.id + ": failed to run " + text::display_path(tool_) + ": " + ran.error().debug());
    const platform::CapturedRun& out = ran.value();
    // Stays true once set: the home's tree is the work of all the runs, so one crash bars blessing
    // it even when later runs end normally.
    crashed_ = crashed_ || platform::crash_description(out.status).has_value();
    if (step.exit_code) check_exit_code(step, out);
    if (step.stdout_) check_output(step, out, {".stdout", "standard output", out.stdout_bytes.view()});
    if (step.stderr_) check_output(step, out, {".stderr", "standard error", out.stderr_bytes.view()});
    const std::string err(stderr_text(out).view());
    // Checked whether or not standard error is compared with a golden file, and after those
    // comparisons, so a differing golden is reported first. Each marker must occur somewhere in
    // the text; their order does not matter.
    for (const std::string& marker : step.stderr_contains) {
      if (err.find(marker) == std::string::npos) {
        fail(step.header, "run " + step.id + ": standard error should contain '" + marker + "', got: " + err);
      }
    }
  }

  std::string golden_case(const ScenarioRun& step) const { return file_.golden_case + "." + step.id; }

  // The run's standard error, after a failure about another of its results.
  static std::string stderr_shown(const ScenarioRun& step, const platform::CapturedRun& out) {
    const std::string err(stderr_text(out).view());
    std::string shown = "standard error of run " + step.id + ":";
    if (err.empty()) return shown + " (empty)\n";
    return shown + "\n" + err + (err.ends_with('\n') ? "" : "\n");
  }

  void check_exit_code(const ScenarioRun& step, const platform::CapturedRun& out) {
    const std::filesystem::path path = run_.golden_file(golden_case(step), ".exitcode");
    const std::int32_t actual = exit_code(out);
    const std::string actual_bytes = std::to_string(actual) + "\n";
    // Three outcomes: an error fails the test, true means nothing is left to check, false leaves
    // the comparison to the lines below. The first callback judges a golden's bytes, the second
    // gives the bytes to write, "3\n" for exit code 3.
    auto settled = settle_golden(run_, out, golden_case(step), path, true,
                                 {[&](std::string_view bytes) { return holds_exit_code(bytes, actual); },
                                  [&](const std::string*) { return actual_bytes; }, exit_code_limit()});
    if (!settled) fail(step.header, settled.error().message);
    if (settled.value()) return;
    const std::string golden = read_or_fail(step, out, path, true, exit_code_limit());
    // The parsed number is compared rather than the text, so the message can tell a file without a
    // number from one with another number.
    auto expected = parse_exit_code(golden);
    if (!expected) fail(step.header, "run " + step.id + ": " + text::display_path(path) + " holds no exit code: " + expected.error().debug());
    if (expected.value() == actual) return;
    // Must come before fail, which does not return.
    attach_golden_side({run_, golden_case(step), ".exitcode", out}, std::to_string(expected.value()),
                       std::to_string(actual), true);
    fail(step.header,
         "run " + step.id + ": exit code " + std::to_string(actual) + ", but the golden file " +
             text::display_path(path) + " holds " + std::to_string(expected.value()),
         stderr_shown(step, out));
  }

  // The golden's bytes within `limit`; a missing one fails with how to make it.
  std::string read_or_fail(const ScenarioRun& step, const platform::CapturedRun& out, const std::filesystem::path& path,
                           bool text, const GoldenLimit& limit) const {
    auto bytes = text ? read_golden_text(path, limit) : read_golden(path, limit);
    if (bytes) return std::move(bytes).value();
    if (bytes.error().kind() == platform::IoErrorKind::NotFound) {
      fail(step.header, "run " + step.id + ": the golden file " + text::display_path(path) +
                            " is missing; JUX_BLESS=1 creates it", stderr_shown(step, out));
    }
    fail(step.header, read_failure_text(path, bytes.error()));
  }

  void check_output(const ScenarioRun& step, const platform::CapturedRun& out, const Output& result) {
    const std::filesystem::path path = run_.golden_file(golden_case(step), std::string(result.extension));
    // What bless would write, and the golden as it is compared.
    const std::string actual = step.binary ? std::string(result.bytes) : replace_paths(drop_carriage_returns(result.bytes), placeholders_);
    // In text mode carriage returns are dropped from both sides, so a golden checked out with CR
    // LF still matches; paths are replaced in the actual output only, since the golden is expected
    // to hold the placeholders already. In binary mode both sides stay as they are.
    auto judged = [&](std::string_view golden) { return step.binary ? std::string(golden) : drop_carriage_returns(golden); };
    // An existing text golden is merged with the actual output so that its wildcards stay; without
    // one, or in binary mode, the result is the actual text alone.
    auto rewrite = [&](const std::string* old) { return step.binary || old == nullptr ? actual : keep_wildcards(judged(*old), actual); };
    auto matches = [&](std::string_view golden) {
      return step.binary ? golden == actual : matches_golden(judged(golden), actual);
    };
    const GoldenLimit limit = step.binary ? output_limit(actual.size()) : text_output_limit(actual);
    auto settled = settle_golden(run_, out, golden_case(step), path, false, {matches, rewrite, limit});
    if (!settled) fail(step.header, settled.error().message);
    if (settled.value()) return;
    const std::string golden = read_or_fail(step, out, path, false, limit);
    if (matches(golden)) return;
    const std::string expected = judged(golden);
    // The difference is taken against what bless would write, not the plain output, so wildcards
    // kept by the rewrite are not shown as changes.
    Explanation diff = line_diff(path, expected, rewrite(&golden));
    // When standard error itself differs, the difference already shows it.
    if (result.extension != ".stderr") diff.text += stderr_shown(step, out);
    attach_golden_side({run_, golden_case(step), result.extension, out}, expected, rewrite(&golden), false);
    fail(step.header, "run " + step.id + ": " + std::string(result.what) + " differs from the golden file " + text::display_path(path),
         diff.text, diff.marks);
  }

  void check_home(const SandboxHome& home, FilePoint where) {
    const std::filesystem::path path = run_.golden_file(file_.golden_case, ".home");
    auto tree = read_tree(home.dir());
    if (!tree) fail(where, "failed to read the sandbox home's tree: " + tree.error().debug());
    const Tree actual = home_as_compared(std::move(tree).value(), run_.suite().home_files, placeholders_);
    auto kind = platform::path_kind(path);
    const bool missing = kind && kind.value() == platform::PathKind::Missing;
    if (kind && !missing && kind.value() != platform::PathKind::Directory) {
      fail(where, "Failed to read " + text::display_path(path) + ": it is not a folder");
    }
    Tree golden;
    if (kind && !missing) {
      auto read = read_tree(path);
      if (!read) fail(where, read_failure_text(path, read.error()));
      golden = std::move(read).value();
    }
    // A folder that git cannot hold, an empty one, may be missing.
    const std::optional<TreeDifference> difference = tree_difference(golden, actual, path);
    if (!difference) return;
    // Blessing is tried only once a difference is known, so a matching tree is left untouched on
    // disk.
    if (bless_home(path, golden, actual, where)) return;
    fail(where,
         "the sandbox home differs from the golden folder " + text::display_path(path) +
             (missing ? " (missing; JUX_BLESS=1 creates it)" : "") + ":\n" + difference->lines,
         difference->diffs, difference->marks);
  }

  // With JUX_BLESS (or JUX_ACTUAL_DIR) the tree is written whole; never
  // after a crash, nor once the run's end has begun.
  bool bless_home(const std::filesystem::path& path, const Tree& golden, const Tree& actual, FilePoint where) {
    const WorkflowSettings& settings = run_.settings();
    if (runner::run_ending() || (!settings.bless && !settings.actual_dir)) return false;
    if (crashed_) {
      // With only an actual folder set, a crash writes nothing and returns false, so the caller
      // reports the plain difference; with bless on, the crash itself is the failure.
      if (!settings.bless) return false;
      fail(where, "Failed to bless " + text::display_path(path) +
                      ": a run of the tool crashed, and a crash is never blessed; nothing was written");
    }
    const Tree blessed = blessed_tree(golden, actual);
    if (settings.actual_dir) {
      const std::filesystem::path kept = *settings.actual_dir / path.filename();
      if (auto written = write_tree(kept, blessed); !written) {
        fail(where, "Failed to write " + text::display_path(kept) + ": " + written.error().display());
      }
      run_.note_actual_written(kept);
    }
    // Writing the actual tree does not settle the test: only a bless returns true, and check_home
    // otherwise fails with the difference.
    if (!settings.bless) return false;
    if (auto written = write_tree(path, blessed); !written) {
      fail(where, "Failed to write " + text::display_path(path) + ": " + written.error().display());
    }
    record_blessed_file(run_, text::display_path(path));
    return true;
  }

  GoldenRun& run_;
  const ScenarioFile& file_;
  std::filesystem::path tool_;
  Placeholders placeholders_;
  bool crashed_ = false;
};

}  // namespace

void run_scenario(GoldenRun& run, const ScenarioFile& file) { ScenarioBody(run, file).run(); }

}  // namespace golden
