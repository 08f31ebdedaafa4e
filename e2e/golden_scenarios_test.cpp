// Scenario files: tests/golden/jux/<case>.toml written into the fixture tree
// become tests of the built suite, with their runs, golden files,
// placeholders, home trees, bless, review, actual outputs and unused goldens.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <thread>

#include "e2e/golden_fixture.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;

fs::path golden_dir() { return e2e::fixture_root() / "tests/golden/jux"; }
std::string golden_path(const std::string& name) { return (golden_dir() / name).string(); }
std::string golden_bytes(const std::string& name) { return e2e::read_file(golden_dir() / name); }

const e2e::EnvChanges kBless{{"JUX_BLESS", "1"}};

// A tool that tells what it was started with: its arguments, the folder it
// runs in, its home, EXTRA, then its input when the first argument is
// "read"; "err:<first>" on standard error, and exit code CODE. "write P C"
// writes C into the file P of the home, "link T P" links P to T.
constexpr std::string_view kTellingTool = R"sh(
case "$1" in
  write) mkdir -p "$(dirname "$HOME/$2")"; printf '%s' "$3" > "$HOME/$2";;
  link) ln -s "$2" "$HOME/$3";;
esac
printf 'args:%s\n' "$*"
printf 'pwd:%s\n' "$(pwd)"
printf 'home:%s\n' "$HOME"
printf 'var:%s\n' "${EXTRA-unset}"
[ "$1" = read ] && cat
echo "err:$1" >&2
exit ${CODE:-0}
)sh";

class Scenarios : public GoldenSuite {
 protected:
  void SetUp() override {
    GoldenSuite::SetUp();
    default_tool(std::string(note_starts()) + std::string(kTellingTool));
  }
  void scenario(const std::string& name, std::string_view toml) { golden(name + ".toml", toml); }
  // The fixture suite's tests as they stand, in name order: the golden
  // suite's and one for each scenario file in the fixture's golden folder.
  std::vector<std::string> fixture_tests() const {
    std::set<std::string> names(e2e::golden_tests().begin(), e2e::golden_tests().end());
    for (const auto& entry : fs::directory_iterator(golden_dir())) {
      if (entry.path().extension() == ".toml") names.insert("golden_" + entry.path().stem().string());
    }
    return {names.begin(), names.end()};
  }
  // The terse listing of these tests.
  static std::string terse(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += name + ": test\n";
    return out;
  }
  std::string note_starts() const { return "echo \"$*\" >> '" + (notes() / "starts").string() + "'\n"; }
  std::string starts() const {
    return fs::exists(notes() / "starts") ? e2e::read_file(notes() / "starts") : std::string();
  }
  // The tests named, passed with nothing else.
  e2e::ProcessResult run(std::vector<std::string> args, e2e::EnvChanges env = {}) {
    std::vector<std::string> all{"--test-threads", "1"};
    all.insert(all.end(), args.begin(), args.end());
    return suite(all, std::move(env));
  }
};

// The scenario's test is listed with the nine in name order, in every
// listing form, with the file as its source and its lines as its span.
TEST_F(Scenarios, DiscoveredAsTestsInNameOrder) {
  scenario("aaa_first", "[[run]]\nargs = [\"x\"]\n");
  scenario("setup_twice", "# two setups\n[[run]]\nargs = [\"setup\", \"a\"]\n\n[[run]]\nargs = [\"setup\", \"a\"]");
  auto listed = suite({"--list", "--format", "terse"});
  EXPECT_EQ(listed.status, 0);
  std::vector<std::string> expected = e2e::golden_tests();
  expected.insert(expected.end(), {"golden_aaa_first", "golden_setup_twice"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed.out, terse(expected));
  auto json = suite({"--list", "--format", "json", "-Z", "unstable-options", "--exact", "golden_setup_twice"},
                    {{"JUX_TEST_UNSTABLE", "1"}});
  EXPECT_NE(json.out.find("{ \"type\": \"test\", \"event\": \"discovered\", \"name\": \"golden_setup_twice\", "
                          "\"ignore\": false, \"ignore_message\": \"\", \"source_path\": "
                          "\"tests/golden/jux/setup_twice.toml\", \"start_line\": 1, \"start_col\": 1, "
                          "\"end_line\": 6, \"end_col\": 22 }\n"),
            std::string::npos)
      << json.out;
  // Shards and filters take them like the nine.
  auto shard = suite({"--list", "--format", "terse"}, {{"TEST_TOTAL_SHARDS", "5"}, {"TEST_SHARD_INDEX", "0"}});
  EXPECT_EQ(shard.out, terse(e2e::shard_of(expected, 0, 5)));
}

// A bad name or a name taken stops the listing and the run before anything
// else, with one line naming the file.
TEST_F(Scenarios, BadNamesStopEverything) {
  const std::pair<std::string, std::string> cases[] = {
      {"Upper.toml", "error: scenario file tests/golden/jux/Upper.toml: its name may hold only a-z, 0-9 and _ before .toml\n"},
      {"dash-ed.toml", "error: scenario file tests/golden/jux/dash-ed.toml: its name may hold only a-z, 0-9 and _ before .toml\n"},
      {"setup.toml", "error: scenario file tests/golden/jux/setup.toml: its test golden_setup is already a test of the suite\n"},
  };
  for (const auto& [file, line] : cases) {
    golden(file, "[[run]]\nargs = [\"x\"]\n");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--list"}, std::vector<std::string>{}}) {
      auto r = suite(args);
      EXPECT_EQ(r.status, 101) << file;
      EXPECT_EQ(r.out, "") << file;
      EXPECT_EQ(r.err, line) << file;
    }
    remove_golden(file);
  }
  EXPECT_EQ(starts(), "");
}

// Every key of a run, blessed and then passing: the golden files hold each
// compared result, with the sandbox home, the root and the tool as placeholders.
TEST_F(Scenarios, EachKeyShapesItsRun) {
  scenario("keys", R"(
[[run]]
args = ["read", "two words"]
stdin = "line one\nline two\n"
env = { EXTRA = "extra value" }
id = "first"

[[run]]
args = ["plain"]
env = { CODE = "3" }
compare = ["exitcode"]
stderr_contains = ["err:plain"]

[[run]]
args = ["prepare"]
compare = []

[[run]]
args = ["bytes"]
binary = true
compare = ["stderr"]
)");
  auto blessing = run({"golden_keys"}, kBless);
  EXPECT_EQ(blessing.status, 0) << blessing.out;
  EXPECT_EQ(golden_bytes("keys.first.exitcode"), "0\n");
  EXPECT_EQ(golden_bytes("keys.first.stdout"),
            "args:read two words\npwd:[HOME]\nhome:[HOME]\nvar:extra value\nline one\nline two\n");
  EXPECT_EQ(golden_bytes("keys.first.stderr"), "err:read\n");
  EXPECT_EQ(golden_bytes("keys.2.exitcode"), "3\n");
  EXPECT_FALSE(fs::exists(golden_dir() / "keys.2.stdout"));
  EXPECT_FALSE(fs::exists(golden_dir() / "keys.3.exitcode"));
  EXPECT_EQ(golden_bytes("keys.4.stderr"), "err:bytes\n");
  EXPECT_EQ(starts(), "read two words\nplain\nprepare\nbytes\n");

  auto plain = run({"golden_keys"});
  EXPECT_EQ(plain.status, 0) << plain.out;
  EXPECT_EQ(e2e::scrub(plain.out), passed_run({"golden_keys"}, fixture_tests().size()));

  // A marker missing fails at its run's header.
  scenario("marker", "[[run]]\nargs = [\"x\"]\ncompare = []\nstderr_contains = [\"nothing like it\"]\n");
  auto marker = run({"golden_marker"});
  EXPECT_EQ(e2e::scrub(marker.out),
            failed_run({{"golden_marker", "tests/golden/jux/marker.toml:1:1",
                         "run 1: standard error should contain 'nothing like it', got: err:x\n"}},
                       {}, fixture_tests().size()));
}

// A bad file fails its own test at once, at the place that is wrong, and
// starts no tool; the other tests run.
TEST_F(Scenarios, BadFilesFailTheirTestOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"[[run]]\nargs = [\"x\"]\nargz = 1\n", "3:1: unknown key 'argz' in [[run]]"},
      {"colour = true\n[[run]]\nargs = [\"x\"]\n", "1:1: unknown key 'colour'"},
      {"[[run]]\nargs = \"x\"\n", "2:8: 'args' must be a list of strings"},
      {"[[run]]\nargs = [\"x\", 2]\n", "2:14: 'args' must be a list of strings"},
      {"[[run]]\nargs = []\n", "2:8: 'args' must not be empty"},
      {"[[run]]\nstdin = \"x\"\n", "1:1: [[run]] needs 'args', the tool's arguments"},
      {"[[run]]\nargs = [\"x\"]\nbinary = \"yes\"\n", "3:10: 'binary' must be true or false"},
      {"[[run]]\nargs = [\"x\"]\ncompare = [\"stdot\"]\n", "3:12: 'compare' must be a list of \"exitcode\", \"stdout\" and \"stderr\""},
      {"[[run]]\nargs = [\"x\"]\nid = \"a b\"\n", "3:6: 'id' must be a word of letters, digits, '_' and '-'"},
      {"[[run]]\nargs = [\"x\"]\nid = \"2\"\n[[run]]\nargs = [\"y\"]\n", "4:1: run id '2' is used twice"},
      {"ignore = 1\n[[run]]\nargs = [\"x\"]\n", "1:10: 'ignore' must be a string: the reason"},
      {"home = \"yes\"\n[[run]]\nargs = [\"x\"]\n", "1:8: 'home' must be true or false"},
      {"[[run]]\nargs = [\"x\"\n", "2:13: Error while parsing array: encountered end-of-file"},
      {"run = 3\n", "1:7: 'run' must be written as [[run]] tables"},
      {"", "1:1: a scenario needs at least one [[run]]"},
  };
  scenario("good", "[[run]]\nargs = [\"good\"]\ncompare = []\n");
  for (const auto& [toml, where_what] : cases) {
    scenario("bad", toml);
    auto r = run({"golden_bad", "golden_good"});
    const std::string where = "tests/golden/jux/bad.toml:" + where_what.substr(0, where_what.find(": "));
    EXPECT_EQ(r.status, 101) << toml;
    EXPECT_NE(r.out.find("panicked at " + where + ":\n" + where + ": " + where_what.substr(where_what.find(": ") + 2) + "\n"),
              std::string::npos)
        << toml << "\n" << r.out;
    EXPECT_NE(r.out.find("test golden_good ... ok\n"), std::string::npos) << r.out;
  }
  std::string good;
  for (std::size_t i = 0; i < std::size(cases); ++i) good += "good\n";
  EXPECT_EQ(starts(), good);  // no tool started for a bad file
}

// A differing output is reported at its run's header, with the golden file
// named, the line diff and the run's standard error.
TEST_F(Scenarios, WholeComparisonsAndTheirReports) {
  scenario("out", "[[run]]\nargs = [\"a\"]\n\n[[run]]\nargs = [\"b\"]\n");
  ASSERT_EQ(run({"golden_out"}, kBless).status, 0);
  golden("out.2.stdout", "args:b\npwd:[HOME]\nhome:[HOME]\nvar:other\n");
  auto r = run({"golden_out"});
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(e2e::scrub(r.out).find("\nthread 'golden_out' (#) panicked at tests/golden/jux/out.toml:4:1:\n"
                                   "run 2: standard output differs from the golden file " + golden_path("out.2.stdout") +
                                   "\nnote: set JUX_BACKTRACE=1 to print a stack backtrace of the failure\n"
                                   "--- " + golden_path("out.2.stdout") + "\n+++ actual\n@@ -1,4 +1,4 @@\n args:b\n"
                                   " pwd:[HOME]\n home:[HOME]\n-var:other\n+var:unset\nstandard error of run 2:\nerr:b\n\n"),
            std::string::npos)
      << r.out;

  golden("out.1.exitcode", "4\n");
  auto code = run({"golden_out"});
  EXPECT_NE(code.out.find("panicked at tests/golden/jux/out.toml:1:1:\nrun 1: exit code 0, but the golden file " +
                          golden_path("out.1.exitcode") + " holds 4\n"),
            std::string::npos)
      << code.out;

  remove_golden("out.1.stderr");
  golden("out.1.exitcode", "0\n");
  auto missing = run({"golden_out"});
  EXPECT_NE(missing.out.find("run 1: the golden file " + golden_path("out.1.stderr") +
                             " is missing; JUX_BLESS=1 creates it\n"),
            std::string::npos)
      << missing.out;
}

// Each placeholder matches its path, in a golden line or inside one, a path
// inside a longer name is left as it is, [..] and ... match what they stand
// for, and CR LF output matches an LF golden.
TEST_F(Scenarios, PlaceholdersWildcardsAndLineEnds) {
  const std::string tmp_form = tmp().string();
  default_tool(note_starts() + R"sh(
printf 'home %s/.kvo\r\n' "$HOME"
printf 'longer %sx\r\n' "$HOME"
printf 'root %s/tests\n' "$ROOT"
printf 'tool %s live\n' "$TOOL"
printf 'tmp %s\n' "$TMPDIR"
echo "took $$ ms"
echo one; echo two; echo three
echo end
)sh");
  scenario("paths", "[[run]]\nargs = [\"x\"]\ncompare = [\"stdout\"]\n[run.env]\nROOT = \"" +
                        e2e::fixture_root().string() + "\"\nTOOL = \"" +
                        (e2e::fixture_root() / "target/debug/jux").string() + "\"\n");
  golden("paths.1.stdout",
         "home [HOME]/.kvo\nlonger [TMP]/[..]x\nroot [ROOT]/tests\ntool [TOOL] live\ntmp [TMP]\ntook [..] ms\n...\nend\n");
  auto r = run({"golden_paths"});
  EXPECT_EQ(r.status, 0) << r.out;

  golden("paths.1.stdout", "home [HOME]/.kvo\n");
  auto bless = run({"golden_paths"}, kBless);
  EXPECT_EQ(bless.status, 0);
  const std::string blessed = golden_bytes("paths.1.stdout");
  EXPECT_TRUE(blessed.starts_with("home [HOME]/.kvo\nlonger [TMP]/.tmp")) << blessed;
  EXPECT_NE(blessed.find("x\nroot [ROOT]/tests\ntool [TOOL] live\ntmp [TMP]\ntook "), std::string::npos) << blessed;
}

// Bless writes the placeholders and keeps the wildcard lines that still
// match; a passing scenario's blessing writes nothing.
TEST_F(Scenarios, BlessKeepsWildcards) {
  default_tool(note_starts() + "echo \"took $$ ms\"; echo a; echo b; echo \"new $HOME\"\n");
  scenario("keep", "[[run]]\nargs = [\"x\"]\ncompare = [\"stdout\"]\n");
  golden("keep.1.stdout", "took [..] ms\n...\nold line\n");
  auto r = run({"golden_keep"}, kBless);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(golden_bytes("keep.1.stdout"), "took [..] ms\n...\nnew [HOME]\n");
  auto again = run({"golden_keep"}, kBless);
  EXPECT_EQ(e2e::scrub(again.out), passed_run({"golden_keep"}, fixture_tests().size()));
}

// The home's tree against <case>.home/: missing, extra, changed and a link,
// each named; bless writes the tree whole and the next run passes.
TEST_F(Scenarios, StrictHomeTree) {
  scenario("tree", R"(home = true
[[run]]
args = ["write", ".kvo/a/ready", "at [x]"]
compare = []
[[run]]
args = ["write", "notes.txt", "hello"]
compare = []
[[run]]
args = ["link", "notes.txt", "to_notes"]
compare = []
)");
  auto first = run({"golden_tree"});
  EXPECT_NE(first.out.find("panicked at tests/golden/jux/tree.toml:1:1:\nthe sandbox home differs from the golden folder " +
                           golden_path("tree.home") + " (missing; JUX_BLESS=1 creates it):\n  extra: .kvo (folder)\n"
                           "  extra: .kvo/a (folder)\n  extra: .kvo/a/ready (file)\n  extra: notes.txt (file)\n"
                           "  extra: to_notes (link to notes.txt)\n"),
            std::string::npos)
      << first.out;
  ASSERT_EQ(run({"golden_tree"}, kBless).status, 0);
  EXPECT_EQ(golden_bytes("tree.home/.kvo/a/ready"), "at [x]");
  EXPECT_EQ(fs::read_symlink(golden_dir() / "tree.home/to_notes"), "notes.txt");
  EXPECT_FALSE(fs::exists(golden_dir() / "tree.home/.claude"));
  EXPECT_EQ(run({"golden_tree"}).status, 0);

  e2e::write_file(golden_dir() / "tree.home/notes.txt", "bye");
  e2e::write_file(golden_dir() / "tree.home/gone.txt", "x");
  fs::remove(golden_dir() / "tree.home/.kvo/a/ready");
  fs::remove(golden_dir() / "tree.home/to_notes");
  fs::create_symlink("elsewhere", golden_dir() / "tree.home/to_notes");
  auto changed = run({"golden_tree"});
  EXPECT_NE(changed.out.find("the sandbox home differs from the golden folder " + golden_path("tree.home") +
                             ":\n  extra: .kvo/a/ready (file)\n  missing: gone.txt (file)\n  changed: notes.txt\n"
                             "  changed: to_notes (golden: link to elsewhere, actual: link to notes.txt)\n"),
            std::string::npos)
      << changed.out;
  EXPECT_NE(changed.out.find("-bye\n\\ No newline at end of file\n+hello\n"), std::string::npos) << changed.out;
}

// An interruption while a home tree is blessed (its new tree being written
// beside the old one) leaves the old tree or the new one, whole, and
// nothing beside it.
TEST_F(Scenarios, InterruptedBlessOfAHomeTree) {
  default_tool("mkdir -p \"$HOME/d\"; i=0; while [ $i -lt 3000 ]; do printf $i > \"$HOME/d/f$i\"; i=$((i + 1)); done\n");
  scenario("many", "home = true\n[[run]]\nargs = [\"x\"]\ncompare = []\n");
  ASSERT_EQ(run({"golden_many"}, kBless).status, 0);
  auto staged = [] {
    for (const auto& entry : fs::directory_iterator(golden_dir())) {
      if (entry.path().filename().string().starts_with(".")) return true;
    }
    return false;
  };
  int interrupted_while_staged = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    e2e::write_file(golden_dir() / "many.home/d/f7", "stale");
    fs::remove(golden_dir() / "many.home/d/f8");
    const pid_t pid = start_suite({"golden_many"}, kBless);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!staged() && std::chrono::steady_clock::now() < give_up && ::waitpid(pid, nullptr, WNOHANG) == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    interrupted_while_staged += staged() ? 1 : 0;
    ::kill(pid, SIGINT);
    ::waitpid(pid, nullptr, 0);
    const std::string now = golden_bytes("many.home/d/f7");
    EXPECT_TRUE(now == "stale" || now == "7") << now;
    EXPECT_EQ(fs::exists(golden_dir() / "many.home/d/f8"), now == "7");
    EXPECT_FALSE(staged());
  }
  EXPECT_GT(interrupted_while_staged, 0);
}

// Review and actual outputs take what bless would write; unused goldens know
// a scenario's files and never name the scenario file itself.
TEST_F(Scenarios, ReviewActualOutputsAndUnusedGoldens) {
  fs::copy_file(e2e::stand_in_tool(), e2e::fixture_root() / "target/debug/jux", fs::copy_options::overwrite_existing);
  scenario("seen", "[[run]]\nargs = [\"list\", \"--all\"]\ncompare = [\"stdout\"]\n[[run]]\nargs = [\"setup\", \"a\"]\ncompare = []\n");
  golden("seen.1.stdout", "old\n");
  const fs::path actual = tmp() / "actual";
  auto kept = run({"golden_seen"}, {{"JUX_ACTUAL_DIR", actual.string()}});
  EXPECT_EQ(kept.status, 101);
  EXPECT_EQ(e2e::read_file(actual / "seen.1.stdout"), "listeners: 0\n");
  fs::remove_all(actual);

  auto review = run({"golden_seen"}, {{"JUX_REVIEW", "1"}});
  EXPECT_NE(review.out.find("review: standard input is not a terminal; 1 differing golden file not reviewed, nothing written\n"),
            std::string::npos)
      << review.out;

  ASSERT_EQ(run({}, kBless).status, 0);
  golden("seen.2.stdout", "x");
  golden("seen.home/f", "");  // not compared: home is not set
  auto unused = suite({}, {{"JUX_UNUSED_GOLDENS", "warn"}});
  EXPECT_EQ(unused.status, 0) << unused.out;
  EXPECT_NE(unused.out.find("2 unused golden files: " + golden_path("seen.2.stdout") + ", " + golden_path("seen.home") + "\n"),
            std::string::npos)
      << unused.out;
}

// A golden larger than any output that could match it, wildcards and all,
// is never read whole: under an address-space limit far below their size,
// 8 GiB sparse goldens of an output and of an exit code fail their runs at
// once, and bless replaces them.
TEST_F(Scenarios, GoldensLargerThanAnyMatchAreNotReadWhole) {
  if (e2e::kSanitized) GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
  if (!fs::exists("/usr/bin/prlimit")) GTEST_SKIP() << "no /usr/bin/prlimit";
  scenario("big", "[[run]]\nargs = [\"a\"]\nid = \"a\"\ncompare = [\"stdout\"]\n"
                  "[[run]]\nargs = [\"b\"]\nid = \"b\"\ncompare = [\"exitcode\"]\n");
  const std::string output = "args:a\npwd:[HOME]\nhome:[HOME]\nvar:unset\n";
  auto sparse = [&](const std::string& name) {
    golden(name, "");
    fs::resize_file(golden_dir() / name, std::uintmax_t{8} << 30);
  };
  hang_guard = std::chrono::seconds(60);
  auto limited = [&](e2e::EnvChanges env) {
    return run_suite("/usr/bin/prlimit", {"--as=1073741824", e2e::golden_jux_fixture(), "golden_big"}, std::move(env));
  };
  sparse("big.a.stdout");
  sparse("big.b.exitcode");
  auto r = limited({});
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find("panicked at tests/golden/jux/big.toml:1:1:\nFailed to read " + golden_path("big.a.stdout") +
                       ": it holds 8589934592 bytes, too many to match " + std::to_string(output.size()) +
                       " bytes of output\n"),
            std::string::npos)
      << r.out;
  golden("big.a.stdout", output);
  r = limited({});
  EXPECT_NE(r.out.find("panicked at tests/golden/jux/big.toml:5:1:\nFailed to read " + golden_path("big.b.exitcode") +
                       ": it holds 8589934592 bytes, more than the 4096 an exit-code file may hold\n"),
            std::string::npos)
      << r.out;

  sparse("big.a.stdout");
  r = limited(kBless);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(golden_bytes("big.a.stdout"), output);
  EXPECT_EQ(golden_bytes("big.b.exitcode"), "0\n");
}

// Retries, shards and the tool's time limit treat a scenario as one of the nine.
TEST_F(Scenarios, RetriesShardsAndTimeLimits) {
  default_tool(note_starts() + "n=$(wc -l < '" + (notes() / "starts").string() + "'); [ \"$1\" = slow ] && sleep 30; "
               "[ \"$n\" -ge 2 ] && echo fine; exit 0\n");
  scenario("flaky", "[[run]]\nargs = [\"x\"]\ncompare = [\"stdout\"]\n");
  golden("flaky.1.stdout", "fine\n");
  auto retried = run({"golden_flaky"}, {{"JUX_TEST_RETRIES", "2"}});
  EXPECT_EQ(retried.status, 0) << retried.out;
  EXPECT_NE(retried.out.find("test golden_flaky ... ok (flaky: passed on try 2 of 3)\n"), std::string::npos) << retried.out;

  scenario("slow", "[[run]]\nargs = [\"slow\"]\n");
  auto limited = run({"golden_slow"}, {{"JUX_TOOL_TIMEOUT", "0.5"}});
  EXPECT_EQ(limited.status, 101);
  EXPECT_NE(limited.out.find("panicked at tests/golden/jux/slow.toml:1:1:\nrun 1: failed to run "), std::string::npos)
      << limited.out;
  EXPECT_NE(limited.out.find("TimedOut"), std::string::npos) << limited.out;

  auto shard = suite({"--list", "--format", "terse"}, {{"TEST_TOTAL_SHARDS", "3"}, {"TEST_SHARD_INDEX", "1"}});
  EXPECT_EQ(shard.out, terse(e2e::shard_of(fixture_tests(), 1, 3)));
}

// The README's example, copied into the golden folder, passes against the
// stand-in tool as it is shipped.
TEST_F(Scenarios, TheShippedExamplePasses) {
  fs::copy_file(e2e::stand_in_tool(), e2e::fixture_root() / "target/debug/jux", fs::copy_options::overwrite_existing);
  for (const auto& entry : fs::directory_iterator(e2e::source_dir() / "examples/scenarios")) {
    fs::copy(entry.path(), golden_dir() / entry.path().filename(), fs::copy_options::recursive);
  }
  auto r = run({"golden_listener_lifecycle"});
  EXPECT_EQ(e2e::scrub(r.out), passed_run({"golden_listener_lifecycle"}, fixture_tests().size()));
}

}  // namespace
}  // namespace golden_e2e
