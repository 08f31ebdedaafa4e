// A project root with a space, quotes and a dollar sign: the pipeline script
// still runs the default tool, and the settings file stays valid JSON.
#include "check/golden_fixture.hpp"
#include "test_support/scenario_names.hpp"

namespace golden_check {
namespace {
namespace fs = std::filesystem;

class OddRoot : public GoldenSuite {
 protected:
  void SetUp() override {
    GoldenSuite::SetUp();
    fs::remove_all(root_);
    fs::create_directories(root_ / "tests/golden");
    fs::create_directories(root_ / "target/debug");
    fs::copy(check::source_dir() / "tests/golden/jux", root_ / "tests/golden/jux", fs::copy_options::recursive);
    fs::copy_file(check::source_dir() / "target/debug/jux", tool_);
  }
  void TearDown() override {
    fs::remove_all(root_);
    GoldenSuite::TearDown();
  }
  check::ProcessResult odd_suite(std::vector<std::string> args) {
    return run_suite((fs::path(check::golden_jux()).parent_path() / "golden_jux_odd_root").string(), std::move(args),
                     {});
  }
  const fs::path root_ = fs::path(check::golden_jux()).parent_path() / "odd root \"q\" it's $HOME";
  const fs::path tool_ = root_ / "target/debug/jux";
};

TEST_F(OddRoot, AllNinePassWithTheStandInTool) {
  auto r = odd_suite({"--test-threads", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(check::scrub(r.out), passed_run(test_support::kScenarioNames, 0));
}

// The environment carries the path as it is; the settings file escapes the
// double quotes it holds.
TEST_F(OddRoot, SettingsFileEscapesTheQuotes) {
  fs::path seen = notes() / "seen";
  fs::remove(tool_);
  check::write_file(tool_,
                    "#!/bin/sh\n"
                    "printf 'JUX=%s\\nsettings=%s\\n' \"$JUX\" \"$(cat \"$HOME/.claude/settings.json\")\" > '" +
                        seen.string() + "'\necho NO_PERCH:nosuchid >&2\nexit 1\n",
                    true);
  auto r = odd_suite({"--exact", "golden_deliver_no_target"});
  EXPECT_EQ(r.status, 0) << r.out;
  std::string raw = tool_.string();
  std::string escaped = (fs::path(check::golden_jux()).parent_path() / "odd root \\\"q\\\" it's $HOME/target/debug/jux").string();
  EXPECT_EQ(check::read_file(seen), "JUX=" + raw + "\nsettings={\"env\":{\"JUX\":\"" + escaped + "\",\"LIVE\":\"" +
                                        escaped + " live\"},\"hooks\":{}}\n");
}

}  // namespace
}  // namespace golden_check
