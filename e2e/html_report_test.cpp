// The HTML page of a run (JUX_HTML_REPORT): each kind of run writes a page
// that html5lib parses strictly and that shows what the run did: its
// header, a row per test, a section per failed try with the golden and the
// actual side by side, the lines after the summary. HtmlReportBrowser loads
// the same pages in headless Chromium and holds what it rendered against
// them: every row and section there, and no script run by what a tool
// printed. Beside that: the console stays as it was, bad values stop the
// run before its first test, and what stands at the path is treated as the
// JUnit file's is.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

#include "e2e/golden_fixture.hpp"
#include "e2e/html_tools.hpp"
#include "e2e/report_tools.hpp"
#include "test_support/scratch_dir.hpp"

namespace golden_e2e {
namespace {

// How many of the golden suite's tests a run of `selected` of them filters out.
std::string others(std::size_t selected) { return std::to_string(e2e::golden_tests().size() - selected); }

namespace fs = std::filesystem;

const std::string kSuite = "tests/golden_jux.cpp";
const std::string kHint = "note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure";

// What the tool prints after the golden's line: markup that tries to run a
// script or to end the element it stands in, references, quotes, NUL,
// ill-formed UTF-8 and control characters. A script that ran would mark the
// page's body.
const std::string kHostile =
    "<script>document.body.setAttribute('data-ran', 'script')</script>\n"
    "</pre></td></table><img src=x onerror=\"document.body.setAttribute('data-ran', 'img')\">\n"
    "&amp; \"quoted\" 'single' \\x00 NUL:" + std::string(1, '\0') + ": bad:\xff\xfe: ctrl:\x1b[31m: cr:\r\n";
// Those lines as the page shows them, the way the diff shows invisible
// characters.
const std::vector<std::string> kHostileShown = {
    "<script>document.body.setAttribute('data-ran', 'script')</script>",
    "</pre></td></table><img src=x onerror=\"document.body.setAttribute('data-ran', 'img')\">",
    "&amp; \"quoted\" 'single' \\\\x00 NUL:\\0: bad:\\xff\\xfe: ctrl:\\u{1b}[31m: cr:\\r",
};

// A page written by a run, and what it must show.
struct Page {
  fs::path path;
  std::string outline;
};

class HtmlPages : public GoldenSuite {
 protected:
  fs::path page(const std::string& name) const { return pages_.path() / (name + ".html"); }

  e2e::ProcessResult with_page(const fs::path& path, std::vector<std::string> args, e2e::EnvChanges env = {},
                               bool real_tree = false) {
    env.emplace("JUX_HTML_REPORT", path.string());
    return suite(std::move(args), std::move(env), real_tree);
  }

  static std::string tool_fact(bool real_tree = false) {
    return "fact: tool = " + ((real_tree ? e2e::binary_dir() / "suite_root" : e2e::fixture_root()) / "target/debug/jux").string() + "\n";
  }

  static std::string abort_report(const std::string& test, const std::string& site, const std::string& message,
                                  bool hint = true) {
    std::string out = "    output| thread '" + test + "' (#) panicked at " + site + ":\n";
    std::istringstream lines(message);
    for (std::string line; std::getline(lines, line);) out += "    output| " + line + "\n";
    if (hint) out += "    output| " + kHint + "\n";
    return out + "    output| \n";
  }

  static std::string folded(const std::string& name, const std::string& text) {
    std::string out = "    folded: " + name + " of the tool (" + std::to_string(text.size()) +
                      (text.size() == 1 ? " byte)\n" : " bytes)\n");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out += "      | " + line + "\n";
    return out + (text.empty() || text.ends_with('\n') ? "      | \n" : "");
  }

  // A pass of the whole suite, from the real tree.
  Page passing() {
    const fs::path path = page("passing");
    const auto r = with_page(path, {"--test-threads", "1"}, {}, true);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string rows;
    for (const std::string& name : e2e::golden_tests()) rows += "row: " + name + " | passed | #s\n";
    return {path, "title: golden_jux: ok\nresult: ok\n"
                  "counts: " + std::to_string(e2e::golden_tests().size()) +
                      " passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; finished in #s\n" +
                      tool_fact(true) + rows + "scripts: 0\nmarked by a script: no\n"};
  }

  // An exit-code mismatch and a standard-output mismatch.
  Page failing() {
    const fs::path path = page("failing");
    golden("setup.exitcode", "1\n");
    golden("list_empty.stdout", "listeners: 1\nsecond line\n");
    const auto r = with_page(path, {"--test-threads", "1", "--exact", "golden_setup", "golden_list_empty"});
    EXPECT_EQ(r.status, 101) << r.err;
    const std::string setup_site = call_site(kSuite, "check_exit_code(out)", "golden_setup");
    const std::string list_site = call_site(kSuite, "check_stdout(out)", "golden_list_empty");
    const std::string golden_dir = (e2e::fixture_root() / "tests/golden/jux").string();
    return {path,
            "title: golden_jux_fixture: FAILED\nresult: FAILED\n"
            "counts: 0 passed; 2 failed; 0 ignored; 0 measured; " + others(2) + " filtered out; finished in #s\n" +
                tool_fact() +
                "row: golden_list_empty | failed | #s -> #failure-1\n"
                "row: golden_setup | failed | #s -> #failure-2\n"
                "section failure-1: golden_list_empty failed\n" +
                abort_report("golden_list_empty", list_site,
                             "assertion `left == right` failed\n"
                             "  left: [108, 105, 115, 116, 101, 110, 101, 114, 115, 58, 32, 48, 10]\n"
                             " right: [108, 105, 115, 116, 101, 110, 101, 114, 115, 58, 32, 49, 10, 115, 101, 99, "
                             "111, 110, 100, 32, 108, 105, 110, 101, 10]") +
                "    comparison: standard output\n"
                "      source: golden: " + golden_dir + "/list_empty.stdout\n"
                "      row: golden | actual\n"
                "      hunk: @@ -1,2 +1 @@\n"
                "      change: 1 | listeners: 1 | 1 | listeners: 0  [del:1, ins:0]\n"
                "      change: 2 | second line |  | \n" +
                folded("standard output", "listeners: 0\n") +
                folded("standard error", "No online listeners. Pass --all to include offline.\n") +
                "section failure-2: golden_setup failed\n" +
                abort_report("golden_setup", setup_site,
                             "assertion `left == right` failed: exit code mismatch for setup\n  left: 0\n right: 1",
                             false) +
                "    comparison: exit code\n"
                "      source: golden: " + golden_dir + "/setup.exitcode\n"
                "      row: golden | 1\n"
                "      row: actual | 0\n" +
                folded("standard output", "") + folded("standard error", "READY:testid\n") +
                "scripts: 0\nmarked by a script: no\n"};
  }

  // A tool that prints kHostile after the golden's line; JUX_DIFF on, so
  // that the console's diff stands in the abort report too.
  Page hostile() {
    const fs::path path = page("hostile");
    const fs::path printed = notes() / "printed";
    e2e::write_file(printed, "listeners: 0\n" + kHostile);
    default_tool("cat '" + printed.string() + "'\necho 'No online listeners. Pass --all to include offline.' >&2\n");
    const auto r = with_page(path, {"--exact", "golden_list_empty"}, {{"JUX_DIFF", "1"}});
    EXPECT_EQ(r.status, 101) << r.err;
    std::string rows = "      hunk: @@ -1 +1,4 @@\n      same: 1 | listeners: 0 | 1 | listeners: 0\n";
    for (std::size_t i = 0; i < kHostileShown.size(); ++i) {
      rows += "      change:  |  | " + std::to_string(i + 2) + " | " + kHostileShown[i] + "\n";
    }
    return {path, rows};  // the rows of its comparison; the rest is checked in parts
  }

  // A flaky pass and a test that fails every try, with two retries.
  Page flaky() {
    const fs::path path = page("flaky");
    const std::string calls = (notes() / "calls").string();
    default_tool("echo \"$1\" >> '" + calls + "'\n"
                 "case \"$1\" in\n"
                 "  cleanup-session) [ \"$(grep -c '^cleanup-session' '" + calls + "')\" -gt 1 ] || exit 3 ;;\n"
                 "  session-resume) exit 4 ;;\n"
                 "esac\n"
                 "exit 0\n");
    const auto r = with_page(path,
                             {"--test-threads", "1", "--exact", "golden_cleanup_session_empty",
                              "golden_session_resume_empty"},
                             {{"JUX_TEST_RETRIES", "2"}});
    EXPECT_EQ(r.status, 101) << r.err;
    const std::string golden_dir = (e2e::fixture_root() / "tests/golden/jux").string();
    auto mismatch = [&](const std::string& name, const std::string& golden_case, int code, bool hint) {
      return abort_report(name, call_site(kSuite, "check_exit_code(out)", name),
                          "assertion `left == right` failed: exit code mismatch for " + golden_case + "\n  left: " +
                              std::to_string(code) + "\n right: 0",
                          hint) +
             "    comparison: exit code\n      source: golden: " + golden_dir + "/" + golden_case +
             ".exitcode\n      row: golden | 0\n      row: actual | " + std::to_string(code) + "\n" +
             folded("standard output", "") + folded("standard error", "");
    };
    const std::string resume = mismatch("golden_session_resume_empty", "session_resume_empty", 4, false);
    return {path,
            "title: golden_jux_fixture: FAILED\nresult: FAILED\n"
            "counts: 1 passed; 1 failed; 0 ignored; 0 measured; " + others(2) + " filtered out; finished in #s\n" +
                tool_fact() +
                "row: golden_cleanup_session_empty | flaky: passed on try 2 of 3 | #s -> #failure-1\n"
                "row: golden_session_resume_empty | failed on all 3 tries | #s -> #failure-2\n"
                "section failure-1: golden_cleanup_session_empty flaky: passed on try 2 of 3\n"
                "  try 1 of 3: failed\n" +
                mismatch("golden_cleanup_session_empty", "cleanup_session_empty", 3, true) +
                "section failure-2: golden_session_resume_empty failed on all 3 tries\n"
                "  try 1 of 3: failed\n" + resume + "  try 2 of 3: failed\n" + resume + "  try 3 of 3: failed\n" +
                resume + "scripts: 0\nmarked by a script: no\n"};
  }

  // Ignored tests, with and without a reason, of a suite built on the
  // runner without the golden library (it names no tool).
  Page ignored() {
    const fs::path path = page("ignored");
    const auto r = e2e::run({.program = e2e::synthetic_suite(),
                             .args = {"--test-threads", "1"},
                             .env = {{"SYNTH_PLAN", "pass,ignore,ignoremsg"}, {"JUX_HTML_REPORT", path.string()}}});
    EXPECT_EQ(r.status, 0) << r.err;
    return {path, "title: synthetic_suite: ok\nresult: ok\n"
                  "counts: 1 passed; 0 failed; 2 ignored; 0 measured; 0 filtered out; finished in #s\n"
                  "row: t00000_pass | passed | #s\n"
                  "row: t00001_ignore | ignored | \n"
                  "row: t00002_ignoremsg | ignored, not today | \n"
                  "scripts: 0\nmarked by a script: no\n"};
  }

  // One page per shard, each naming its shard and its tests.
  std::vector<Page> sharded() {
    // Shard k of 3 takes the tests at the positions p with p mod 3 = k.
    std::vector<std::vector<std::string>> shards(3);
    for (std::size_t p = 0; p < e2e::golden_tests().size(); ++p) shards[p % 3].push_back(e2e::golden_tests()[p]);
    std::vector<Page> pages;
    for (std::size_t i = 0; i < shards.size(); ++i) {
      const fs::path path = page("shard" + std::to_string(i));
      const auto r = with_page(path, {"--test-threads", "1"},
                               {{"TEST_TOTAL_SHARDS", "3"}, {"TEST_SHARD_INDEX", std::to_string(i)}});
      EXPECT_EQ(r.status, 0) << r.err;
      std::string rows;
      for (const std::string& name : shards[i]) rows += "row: " + name + " | passed | #s\n";
      const std::string n = std::to_string(shards[i].size());
      pages.push_back({path, "title: golden_jux_fixture (shard " + std::to_string(i + 1) + " of 3): ok\nresult: ok\n"
                             "counts: " + n + " passed; 0 failed; 0 ignored; 0 measured; " +
                                 others(shards[i].size()) + " filtered out; finished in #s\n" +
                                 tool_fact() + "fact: shard = " + std::to_string(i + 1) + " of 3\n" + rows +
                                 "scripts: 0\nmarked by a script: no\n"});
    }
    return pages;
  }

  // An interrupt while the second of three tests runs its tool: the page
  // says so, with the test that finished and the one that had not.
  Page interrupted() {
    const fs::path path = page("interrupted");
    default_tool("case \"$1\" in\n  session-resume) " + note_pids("$$") + "    exec sleep 1000 ;;\nesac\nexit 0\n");
    const pid_t run = start_suite(
        {"--test-threads", "1", "--exact", "golden_cleanup_session_empty", "golden_session_resume_empty", "golden_stop_all"},
        {{"JUX_HTML_REPORT", path.string()}});
    for (int i = 0; i < 500 && noted_pids().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(noted_pids().empty());
    EXPECT_EQ(::kill(run, SIGINT), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(run, &status, 0), run);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_EQ(e2e::read_file(err_file()),
              "test run interrupted: 2 of 3 tests had not finished\nHTML report: " + path.string() + "\n\n");
    EXPECT_EQ(e2e::read_file(out_file()),
              "\nrunning 3 tests\ntest golden_cleanup_session_empty ... ok\ntest golden_session_resume_empty ... ");
    return {path, "title: golden_jux_fixture: interrupted\nresult: interrupted\n"
                  "counts: 1 passed; 0 failed; 0 ignored; 0 measured; " + others(3) + " filtered out; finished in #s\n"
                  "ending: test run interrupted: 2 of 3 tests had not finished\n" +
                      tool_fact() +
                      "row: golden_cleanup_session_empty | passed | #s\n"
                      "row: golden_session_resume_empty | not finished: the run was interrupted | \n"
                      "scripts: 0\nmarked by a script: no\n"};
  }

  // --fail-fast after the first of three: the page says how many were not reported.
  Page failed_fast() {
    const fs::path path = page("fail_fast");
    golden("cleanup_session_empty.exitcode", "5\n");
    const auto r = with_page(path, {"-Z", "unstable-options", "--test-threads", "1", "--fail-fast", "--exact",
                                    "golden_cleanup_session_empty", "golden_session_resume_empty", "golden_stop_all"},
                             {{"JUX_TEST_UNSTABLE", "1"}});
    EXPECT_EQ(r.status, 101) << r.err;
    const std::string golden_dir = (e2e::fixture_root() / "tests/golden/jux").string();
    return {path, "title: golden_jux_fixture: FAILED\nresult: FAILED\n"
                  "counts: 0 passed; 1 failed; 0 ignored; 0 measured; " + others(3) + " filtered out; finished in #s\n"
                  "ending: the run stopped at its first failure (--fail-fast): 2 of 3 tests were not reported\n" +
                      tool_fact() + "row: golden_cleanup_session_empty | failed | #s -> #failure-1\n"
                      "section failure-1: golden_cleanup_session_empty failed\n" +
                      abort_report("golden_cleanup_session_empty",
                                   call_site(kSuite, "check_exit_code(out)", "golden_cleanup_session_empty"),
                                   "assertion `left == right` failed: exit code mismatch for cleanup_session_empty\n"
                                   "  left: 0\n right: 5") +
                      "    comparison: exit code\n      source: golden: " + golden_dir +
                      "/cleanup_session_empty.exitcode\n      row: golden | 5\n      row: actual | 0\n" +
                      folded("standard output", "") + folded("standard error", "CLEANED:0\n") +
                      "scripts: 0\nmarked by a script: no\n"};
  }

  // A bless that writes one golden: its test is marked so, and the line
  // after the summary that names the file closes the page.
  Page blessed() {
    const fs::path path = page("blessed");
    golden("setup.exitcode", "4\n");
    const auto r = with_page(path, {"--test-threads", "1", "--exact", "golden_setup", "golden_stop_all"},
                             {{"JUX_BLESS", "1"}});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string file = (e2e::fixture_root() / "tests/golden/jux/setup.exitcode").string();
    return {path, "title: golden_jux_fixture: ok\nresult: ok\n"
                  "counts: 2 passed; 0 failed; 0 ignored; 0 measured; " + others(2) + " filtered out; finished in #s\n" +
                      tool_fact() +
                      "row: golden_setup | passed (blessed) | #s\n"
                      "row: golden_stop_all | passed | #s\n"
                      "after| blessed 1 golden file: " + file + "\n"
                      "after| \n"
                      "after| \n"
                      "scripts: 0\nmarked by a script: no\n"};
  }

  const test_support::ScratchDir pages_{"jux_html_pages_"};
};

// Every kind of run, by name, each with the pages it wrote.
using Scenario = std::function<std::vector<Page>(HtmlPages&)>;
struct Named {
  const char* name;
  Scenario make;
};

class HtmlReport : public HtmlPages {
 protected:
  void expect_page(const Page& page) {
    ASSERT_TRUE(fs::exists(page.path)) << page.path;
    if (!e2e::html5lib_python()) GTEST_SKIP() << e2e::kNoHtml5lib;
    EXPECT_EQ(e2e::html5_problem(page.path), "") << page.path;
    EXPECT_EQ(e2e::html_outline(page.path), page.outline) << page.path;
  }
};

TEST_F(HtmlReport, Passing) { expect_page(passing()); }
TEST_F(HtmlReport, ExitCodeAndStandardOutputMismatch) { expect_page(failing()); }
TEST_F(HtmlReport, RetriesShowEachTry) { expect_page(flaky()); }
TEST_F(HtmlReport, IgnoredTestsWithTheirReasons) { expect_page(ignored()); }
TEST_F(HtmlReport, OnePagePerShard) {
  for (const Page& page : sharded()) expect_page(page);
}
TEST_F(HtmlReport, Interrupted) { expect_page(interrupted()); }
TEST_F(HtmlReport, FailFast) { expect_page(failed_fast()); }
TEST_F(HtmlReport, BlessedTestsAndTheLinesAfterTheSummary) { expect_page(blessed()); }

// A scenario file's failed comparison shows side by side as the nine's do:
// the golden file of that run and what the tool printed.
TEST_F(HtmlReport, ScenarioFileComparisons) {
  golden("twice.toml", "[[run]]\nargs = [\"list\"]\nid = \"list\"\ncompare = [\"exitcode\", \"stdout\"]\n");
  golden("twice.list.exitcode", "0\n");
  golden("twice.list.stdout", "listeners: 1\n");
  const fs::path path = page("scenario");
  const auto r = with_page(path, {"--exact", "golden_twice"});
  EXPECT_EQ(r.status, 101) << r.err;
  if (!e2e::html5lib_python()) GTEST_SKIP() << e2e::kNoHtml5lib;
  EXPECT_EQ(e2e::html5_problem(path), "");
  const std::string outline = e2e::html_outline(path);
  const std::string golden_dir = (e2e::fixture_root() / "tests/golden/jux").string();
  EXPECT_NE(outline.find("    comparison: standard output\n"
                         "      source: golden: " + golden_dir + "/twice.list.stdout\n"
                         "      row: golden | actual\n"
                         "      hunk: @@ -1 +1 @@\n"
                         "      change: 1 | listeners: 1 | 1 | listeners: 0  [del:1, ins:0]\n" +
                         folded("standard output", "listeners: 0\n")),
            std::string::npos)
      << outline;
}

// Markup, references, quotes, NUL, ill-formed UTF-8 and control characters
// that a tool prints stand in the page as text, in the comparison, in the
// abort report (with the console's diff) and in the folded output alike.
TEST_F(HtmlReport, HostileOutputStaysText) {
  const Page page = hostile();
  if (!e2e::html5lib_python()) GTEST_SKIP() << e2e::kNoHtml5lib;
  EXPECT_EQ(e2e::html5_problem(page.path), "");
  const std::string outline = e2e::html_outline(page.path);
  EXPECT_NE(outline.find(page.outline), std::string::npos) << outline;
  for (const std::string& line : kHostileShown) {
    EXPECT_NE(outline.find("    output| +" + line + "\n"), std::string::npos) << line << "\n" << outline;
  }
  EXPECT_NE(outline.find("      | <script>document.body.setAttribute('data-ran', 'script')</script>\n"),
            std::string::npos)
      << outline;
  EXPECT_NE(outline.find("      | &amp; \"quoted\" 'single' \\x00 NUL:\\0: bad:\\xff\\xfe: ctrl:\\u{1b}[31m: cr:\\r\n"),
            std::string::npos)
      << outline;
  EXPECT_TRUE(outline.ends_with("scripts: 0\nmarked by a script: no\n")) << outline;
}

// A pretty or terse console gets one line after the summary that names the
// page; a JSON or JUnit one stays the report alone, and the line goes to
// standard error. Nothing else changes.
TEST_F(HtmlReport, ConsoleNamesThePageAndIsOtherwiseUnchanged) {
  golden("setup.exitcode", "1\n");
  const fs::path path = page("console");
  const std::string named = "HTML report: " + path.string() + "\n\n";
  for (const std::string format : {"pretty", "terse", "json", "junit"}) {
    const std::vector<std::string> args = {"-Z", "unstable-options", "--format", format, "--test-threads", "1", "golden_s"};
    const auto plain = suite(args, {{"JUX_TEST_UNSTABLE", "1"}});
    const auto paged = with_page(path, args, {{"JUX_TEST_UNSTABLE", "1"}});
    EXPECT_EQ(paged.status, plain.status) << format;
    EXPECT_EQ(plain.status, 101) << format;
    const bool human = format == "pretty" || format == "terse";
    EXPECT_EQ(e2e::scrub(paged.out), e2e::scrub(plain.out) + (human ? named : "")) << format;
    EXPECT_EQ(paged.err, plain.err + (human ? "" : named)) << format;
    EXPECT_TRUE(fs::exists(path)) << format;
    fs::remove(path);
  }
}

// An empty value, a folder, or a place that cannot be written stops the
// run before its first test, naming the path, as XML_OUTPUT_FILE does.
TEST_F(HtmlReport, BadValuesStopTheRunBeforeItsFirstTest) {
  default_tool(note_pids("$$") + "exit 0\n");
  struct Case {
    std::string value;
    std::string err;
  };
  const std::string missing = (pages_.path() / "missing" / "page.html").string();
  const std::string dir = pages_.path().string();
  std::vector<Case> cases = {
      // A stop of the runner, as a bad JUX_TEST_THREADS is.
      {"", "\nthread 'main' (#) panicked at runner/cli/env_settings.cpp:#:#:\n"
           "JUX_HTML_REPORT should be a file path, but is ``\n" + kHint + "\n"},
      {missing, "error: io error when running tests: Custom { kind: NotFound, error: PathError { path: \"" + missing +
                    "\", err: Os { code: 2, kind: NotFound, message: \"No such file or directory\" } } }\n"},
      {dir, "error: io error when running tests: Custom { kind: IsADirectory, error: PathError { path: \"" + dir +
                "\", err: Os { code: 21, kind: IsADirectory, message: \"Is a directory\" } } }\n"},
  };
  const fs::path locked = pages_.path() / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // Permissions do not bind the superuser.
  if (::geteuid() != 0) {
    const std::string in_locked = (locked / "page.html").string();
    cases.push_back({in_locked, "error: io error when running tests: Custom { kind: PermissionDenied, error: PathError "
                                "{ path: \"" + in_locked + "\", err: Os { code: 13, kind: PermissionDenied, message: "
                                "\"Permission denied\" } } }\n"});
  }
  for (const Case& c : cases) {
    const auto r = suite({"golden_setup"}, {{"JUX_HTML_REPORT", c.value}});
    EXPECT_EQ(r.status, 101) << c.value;
    EXPECT_EQ(r.out, "") << c.value;
    static const std::regex site(R"(env_settings\.cpp:[0-9]+:[0-9]+:)");
    EXPECT_EQ(std::regex_replace(e2e::scrub(r.err), site, "env_settings.cpp:#:#:"), c.err) << c.value;
  }
  EXPECT_EQ(noted_pids(), std::vector<std::int64_t>{}) << "no test ran";
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_EQ(std::distance(fs::directory_iterator(pages_.path()), fs::directory_iterator()), 1) << "no scratch file left";
}

// What stands at the path is treated as the JUnit file's is: a link's
// target is replaced and the link stays, a FIFO is written into, and
// /dev/stdout takes the page after the console report.
TEST_F(HtmlReport, LinksFifosAndStandardOutput) {
  const fs::path target = pages_.path() / "target.html";
  const fs::path link = pages_.path() / "link.html";
  e2e::write_file(target, "old");
  fs::create_symlink("target.html", link);
  auto r = with_page(link, {"--exact", "golden_setup"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(e2e::read_file(target).starts_with("<!DOCTYPE html>\n"));
  EXPECT_EQ(std::distance(fs::directory_iterator(pages_.path()), fs::directory_iterator()), 2) << "no scratch file left";

  const fs::path fifo = pages_.path() / "page.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  r = with_page(fifo, {"--exact", "golden_setup"});
  std::string received;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(received.starts_with("<!DOCTYPE html>\n") && received.ends_with("</html>\n")) << received.size();
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);

  r = with_page("/dev/stdout", {"--exact", "golden_setup"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string summary = others(1) + " filtered out; finished in #s\n\n";
  const std::string out = e2e::scrub(r.out);
  ASSERT_NE(out.find(summary), std::string::npos) << out;
  const std::string after = out.substr(out.find(summary) + summary.size());
  EXPECT_TRUE(after.starts_with("<!DOCTYPE html>\n")) << after.substr(0, 100);
  EXPECT_TRUE(after.ends_with("</html>\nHTML report: /dev/stdout\n\n")) << after.substr(after.size() - 100);
}

// A 100 MB output against a one-line golden: the page stays small and
// readable. The abort report (a gigabyte in debug form) and the tool's
// output show their start and how much was left out; the comparison shows
// the diff's summary line, as the console's diff does.
TEST_F(HtmlReport, HundredMegabytesStayReadable) {
  if (e2e::kSanitized) GTEST_SKIP() << "too slow under a sanitizer";
  default_tool("yes | head -c 100000000\necho 'No online listeners. Pass --all to include offline.' >&2\n");
  const fs::path path = page("large");
  const auto r = with_page(path, {"--exact", "golden_list_empty"});
  EXPECT_EQ(r.status, 101);
  const auto size = fs::file_size(path);
  EXPECT_LT(size, 2u << 20) << size;
  if (!e2e::html5lib_python()) GTEST_SKIP() << e2e::kNoHtml5lib;
  EXPECT_EQ(e2e::html5_problem(path), "");
  const std::string outline = e2e::html_outline(path);
  // The abort report's size holds the digits of a thread id.
  EXPECT_TRUE(std::regex_search(outline, std::regex("\n    left-out: 4497381[0-9]{2} more bytes not shown \\(4500002[0-9]{2} in "
                                                    "all\\)\n    comparison: standard output\n")));
  for (const std::string part : {
           "      hunk: @@ -1 +1,50000000 @@\n"
           "      left-out: \\ 1 line against 50000000 lines, too many to compare line by line\n",
           "    folded: standard output of the tool (100000000 bytes)\n",
           "      left-out: 99737856 more bytes not shown (100000000 in all)\n"
           "    folded: standard error of the tool (52 bytes)\n",
       }) {
    EXPECT_NE(outline.find(part), std::string::npos) << part << "\n" << outline.substr(0, 2000);
  }
}

// The pages as a browser renders them: headless Chromium loads each from
// disk without a network, and what it rendered shows the same as the page
// itself (each row, outcome and section), with no script run by what a tool
// printed. The failing page's screenshot stays beside the build
// (kScreenshot).
class HtmlReportBrowser : public HtmlPages {
 protected:
  void SetUp() override {
    HtmlPages::SetUp();
    if (!e2e::chromium()) GTEST_SKIP() << e2e::kNoChromium;
    if (!e2e::html5lib_python()) GTEST_SKIP() << e2e::kNoHtml5lib;
  }

  // The document Chromium rendered from the page, in a file beside it.
  fs::path rendered(const fs::path& page) {
    const std::string dom = e2e::rendered_dom(page);
    EXPECT_FALSE(dom.starts_with("error: ")) << dom;
    fs::path file = page;
    file.replace_extension(".rendered.html");
    e2e::write_file(file, dom);
    return file;
  }

  void expect_rendered(const Page& page) {
    const std::string outline = e2e::html_outline(rendered(page.path));
    EXPECT_EQ(outline, e2e::html_outline(page.path)) << page.path;
    // A whole outline, not the part that the hostile page's is.
    if (page.outline.starts_with("title: ")) {
      EXPECT_EQ(outline, page.outline) << page.path;
    }
    EXPECT_TRUE(outline.ends_with("scripts: 0\nmarked by a script: no\n")) << outline;
  }
};

// Where the screenshot of the failing page is kept (a CTest artefact of the
// test html_report_browser).
const fs::path kScreenshot = fs::path(JUX_BINARY_DIR) / "e2e" / "html_report_failing.png";

// The check of the mark can fail: a script that the browser runs leaves it.
TEST_F(HtmlReportBrowser, AScriptThatRunsLeavesTheMark) {
  const fs::path control = page("control");
  e2e::write_file(control, "<!DOCTYPE html><html><head><title>control</title></head><body><p>x</p>"
                           "<script>document.body.setAttribute('data-ran', 'control')</script></body></html>\n");
  EXPECT_EQ(e2e::script_marks(rendered(control)), "scripts: 1\nmarked by a script: yes\n");
}

TEST_F(HtmlReportBrowser, Passing) { expect_rendered(passing()); }
TEST_F(HtmlReportBrowser, ExitCodeAndStandardOutputMismatch) {
  const Page page = failing();
  expect_rendered(page);
  std::string why;
  fs::create_directories(kScreenshot.parent_path());
  EXPECT_TRUE(e2e::screenshot(page.path, kScreenshot, why)) << why;
  std::cout << "screenshot of the failing page: " << kScreenshot.string() << "\n";
}
TEST_F(HtmlReportBrowser, HostileOutputRunsNothing) {
  const Page page = hostile();
  expect_rendered(page);
  EXPECT_NE(e2e::html_outline(rendered(page.path)).find(page.outline), std::string::npos);
}
TEST_F(HtmlReportBrowser, RetriesShowEachTry) { expect_rendered(flaky()); }
TEST_F(HtmlReportBrowser, IgnoredTestsWithTheirReasons) { expect_rendered(ignored()); }
TEST_F(HtmlReportBrowser, OnePagePerShard) {
  for (const Page& page : sharded()) expect_rendered(page);
}
TEST_F(HtmlReportBrowser, Interrupted) { expect_rendered(interrupted()); }
TEST_F(HtmlReportBrowser, FailFast) { expect_rendered(failed_fast()); }
TEST_F(HtmlReportBrowser, BlessedTestsAndTheLinesAfterTheSummary) { expect_rendered(blessed()); }

}  // namespace
}  // namespace golden_e2e
