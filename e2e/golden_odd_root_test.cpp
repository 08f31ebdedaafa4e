// A project root with a space, quotes and a dollar sign: the pipeline script
// still runs the default tool, and the settings file stays valid JSON.
#include "e2e/golden_fixture.hpp"

namespace golden_e2e {
namespace {
namespace fs = std::filesystem;

class OddRoot : public GoldenSuite {
 protected:
  void SetUp() override {
    GoldenSuite::SetUp();
    fs::remove_all(root_);
    fs::create_directories(root_ / "tests/golden");
    fs::create_directories(root_ / "target/debug");
    fs::copy(e2e::source_dir() / "tests/golden/jux", root_ / "tests/golden/jux", fs::copy_options::recursive);
    fs::copy_file(e2e::stand_in_tool(), tool_);
  }
  void TearDown() override {
    fs::remove_all(root_);
    GoldenSuite::TearDown();
  }
  e2e::ProcessResult odd_suite(std::vector<std::string> args) {
    return run_suite((e2e::binary_dir() / "golden_jux_odd_root").string(), std::move(args),
                     {});
  }
  const fs::path root_ = e2e::binary_dir() / "odd root \"q\" it's $HOME";
  const fs::path tool_ = root_ / "target/debug/jux";
};

TEST_F(OddRoot, EveryTestPassesWithTheStandInTool) {
  auto r = odd_suite({"--test-threads", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), passed_run(e2e::golden_tests()));
}

// The environment carries the path as it is; the settings file escapes the
// double quotes it holds.
TEST_F(OddRoot, SettingsFileEscapesTheQuotes) {
  fs::path seen = notes() / "seen";
  fs::remove(tool_);
  e2e::write_file(tool_,
                    "#!/bin/sh\n"
                    "printf 'JUX=%s\\nsettings=%s\\n' \"$JUX\" \"$(cat \"$HOME/.claude/settings.json\")\" > '" +
                        seen.string() + "'\necho NO_PERCH:nosuchid >&2\nexit 1\n",
                    true);
  auto r = odd_suite({"--exact", "golden_deliver_no_target"});
  EXPECT_EQ(r.status, 0) << r.out;
  std::string raw = tool_.string();
  std::string escaped = (e2e::binary_dir() / "odd root \\\"q\\\" it's $HOME/target/debug/jux").string();
  EXPECT_EQ(e2e::read_file(seen), "JUX=" + raw + "\nsettings={\"env\":{\"JUX\":\"" + escaped + "\",\"LIVE\":\"" +
                                        escaped + " live\"},\"hooks\":{}}\n");
}

}  // namespace
}  // namespace golden_e2e
