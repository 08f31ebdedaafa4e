// Unused golden files: with JUX_UNUSED_GOLDENS a run of the whole suite in
// which every test passed names the golden files that no test read; any
// other run says why it judged nothing, and never names a file.
#include "e2e/golden_fixture.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;

fs::path golden_path(const std::string& name) { return e2e::fixture_root() / "tests/golden/jux" / name; }

class UnusedGoldens : public GoldenSuite {};

// Only the extra file is named, never a folder; "fail" fails the run that
// passed; nothing is deleted.
TEST_F(UnusedGoldens, AFullPassingRunNamesTheFilesNoTestRead) {
  golden("retired.exitcode", "0\n");
  golden("notes.txt", "kept by hand\n");
  fs::create_directories(golden_path("archive"));
  const std::string line = "2 unused golden files: " + golden_path("notes.txt").string() + ", " +
                           golden_path("retired.exitcode").string() + "\n\n";
  const std::string passed = passed_run(e2e::golden_tests());
  for (const std::string mode : {"warn", "fail"}) {
    const auto r = suite({"--test-threads", "1"}, {{"JUX_UNUSED_GOLDENS", mode}});
    EXPECT_EQ(r.status, mode == "warn" ? 0 : 101) << mode;
    EXPECT_EQ(e2e::scrub(r.out), passed + line) << mode;
    EXPECT_EQ(r.err, "") << mode;
  }
  EXPECT_TRUE(fs::exists(golden_path("retired.exitcode")));
  EXPECT_TRUE(fs::exists(golden_path("notes.txt")));

  // Every file read: no line at all.
  fs::remove(golden_path("retired.exitcode"));
  fs::remove(golden_path("notes.txt"));
  const auto clean = suite({"--test-threads", "1"}, {{"JUX_UNUSED_GOLDENS", "fail"}});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(e2e::scrub(clean.out), passed);
}

// Runs that cannot tell a file no test needs from one a test did not reach.
TEST_F(UnusedGoldens, RunsThatCannotTellSayWhy) {
  golden("retired.exitcode", "0\n");
  const std::string not_all = "unused golden files not judged: not every test of the suite ran (filters, skips or shards)\n\n";
  const std::string not_passed = "unused golden files not judged: not every test passed\n\n";
  struct Case {
    std::string what;
    std::vector<std::string> args;
    e2e::EnvChanges env;
    int status;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"filtered", {"golden_s"}, {}, 0, not_all},
      {"skipped", {"--skip", "golden_setup"}, {}, 0, not_all},
      {"sharded", {}, {{"TEST_TOTAL_SHARDS", "2"}, {"TEST_SHARD_INDEX", "1"}}, 0, not_all},
      {"one test failed", {}, {{"JUX_BINARY", "/no/such/tool"}}, 101, not_passed},
      {"fail-fast",
       {"-Z", "unstable-options", "--fail-fast", "--test-threads", "1"},
       {{"JUX_BINARY", "/no/such/tool"}, {"JUX_TEST_UNSTABLE", "1"}},
       101,
       not_passed},
  };
  for (const auto& c : cases) {
    for (const std::string format : {"pretty", "terse"}) {
      e2e::EnvChanges env = c.env;
      env.emplace("JUX_UNUSED_GOLDENS", "fail");
      std::vector<std::string> args = c.args;
      args.insert(args.begin(), {"--format", format});
      const auto r = suite(args, env);
      EXPECT_EQ(r.status, c.status) << c.what;
      EXPECT_TRUE(r.out.ends_with("s\n\n" + c.line)) << c.what << " " << format << "\n" << r.out;
      EXPECT_EQ(r.out.find("retired"), std::string::npos) << c.what;
    }
  }
}

// A machine-readable report stays whole: the line goes to standard error.
TEST_F(UnusedGoldens, JsonReportKeepsItsLinesAndTheNoteGoesToStandardError) {
  golden("retired.exitcode", "0\n");
  const auto r = suite({"-Z", "unstable-options", "--format", "json"},
                       {{"JUX_UNUSED_GOLDENS", "fail"}, {"JUX_TEST_UNSTABLE", "1"}});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out.find("retired"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "1 unused golden file: " + golden_path("retired.exitcode").string() + "\n\n");
}

}  // namespace
}  // namespace golden_e2e
