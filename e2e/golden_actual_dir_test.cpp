// CI's actual outputs: with JUX_ACTUAL_DIR every failed golden comparison
// leaves its actual value in that folder under the golden file's name, so
// that copying the folder over the goldens blesses what the run saw.
#include <unistd.h>

#include <algorithm>
#include <map>

#include "e2e/golden_fixture.hpp"
#include "e2e/report_tools.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

fs::path golden_dir() { return e2e::fixture_root() / "tests/golden/jux"; }

Files files_in(const fs::path& dir) {
  Files files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] = e2e::read_file(entry.path());
  }
  return files;
}

void copy_over_goldens(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    fs::copy_file(entry.path(), golden_dir() / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
}

std::string wrote_line(std::size_t count, const fs::path& dir) {
  return "wrote " + std::to_string(count) + (count == 1 ? " actual output to " : " actual outputs to ") +
         dir.string() + "\n\n";
}

class ActualDir : public GoldenSuite {
 protected:
  e2e::EnvChanges actual_dir(const fs::path& dir) { return {{"JUX_ACTUAL_DIR", dir.string()}}; }
};

// An edited exit code, an edited output and a missing file: the run fails
// exactly as without the setting, with one line more; the folder (made on
// the way) holds the actual values; copied over the goldens it restores
// them byte for byte and the next plain run passes.
TEST_F(ActualDir, CopiedOverTheGoldensTheNextRunPasses) {
  const Files goldens = files_in(golden_dir());
  golden("setup.exitcode", "7\n");
  golden("list_empty.stdout", "stale\r\n");
  remove_golden("stop_all.exitcode");
  const fs::path dir = tmp() / "ci" / "actual";
  const std::vector<std::string> args{"--test-threads", "1", "--exact", "golden_setup", "golden_list_empty",
                                      "golden_stop_all"};

  const auto plain = suite(args);
  const auto r = suite(args, actual_dir(dir));
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(e2e::scrub(r.out), e2e::scrub(plain.out) + wrote_line(3, dir));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(files_in(dir), (Files{{"list_empty.stdout", goldens.at("list_empty.stdout")},
                                  {"setup.exitcode", goldens.at("setup.exitcode")},
                                  {"stop_all.exitcode", goldens.at("stop_all.exitcode")}}));
  EXPECT_EQ(files_in(golden_dir()).at("setup.exitcode"), "7\n");  // the goldens themselves untouched

  copy_over_goldens(dir);
  EXPECT_EQ(files_in(golden_dir()), goldens);
  const auto next = suite(args);
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(e2e::scrub(next.out), passed_run({"golden_list_empty", "golden_setup", "golden_stop_all"}));

  // Nothing failed: nothing is written, and the line counts none.
  const fs::path quiet = tmp() / "quiet";
  const auto passing = suite(args, actual_dir(quiet));
  EXPECT_EQ(e2e::scrub(passing.out), e2e::scrub(next.out) + wrote_line(0, quiet));
  EXPECT_EQ(files_in(quiet), Files{});
}

// The same files whatever the format; a pretty or terse report adds the
// line after its summary, a JSON or JUnit one leaves it to standard error.
TEST_F(ActualDir, EveryFormatWritesTheSameFiles) {
  golden("setup.exitcode", "7\n");
  golden("list_empty.stdout", "");
  const Files expected{{"list_empty.stdout", e2e::read_file(e2e::source_dir() / "tests/golden/jux/list_empty.stdout")},
                       {"setup.exitcode", "0\n"}};
  for (const std::string format : {"pretty", "terse", "json", "junit"}) {
    const fs::path dir = tmp() / format;
    e2e::EnvChanges env = actual_dir(dir);
    env.emplace("JUX_TEST_UNSTABLE", "1");
    const auto r =
        suite({"-Z", "unstable-options", "--format", format, "--exact", "golden_setup", "golden_list_empty"}, env);
    EXPECT_EQ(r.status, 101) << format;
    EXPECT_EQ(files_in(dir), expected) << format;
    const bool human = format == "pretty" || format == "terse";
    EXPECT_EQ(r.out.ends_with(wrote_line(2, dir)), human) << format << "\n" << r.out;
    EXPECT_EQ(r.out.find(" actual outputs to "), human ? r.out.size() - wrote_line(2, dir).size() + 7 : std::string::npos)
        << format;
    EXPECT_EQ(r.err, human ? "" : wrote_line(2, dir)) << format;
  }
}

// Two shards, each with a folder of its own, write only their own
// scenarios' files; both folders copied over the goldens make a full run pass.
TEST_F(ActualDir, ShardFoldersMergeIntoOneBlessing) {
  // Each edited golden, and the test that reads it.
  const std::map<std::string, std::string> edited = {{"stop_all.exitcode", "golden_stop_all"},
                                                     {"unknown_cmd.exitcode", "golden_unknown_cmd"},
                                                     {"setup.exitcode", "golden_setup"},
                                                     {"list_empty.stdout", "golden_list_empty"}};
  for (const auto& [file, test] : edited) golden(file, file.ends_with(".stdout") ? "x" : "5\n");
  auto names = [](const Files& files) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : files) out.push_back(name);
    return out;
  };
  const fs::path dirs[] = {tmp() / "shard0", tmp() / "shard1"};
  for (int i = 0; i < 2; ++i) {
    // The edited goldens of the tests in this shard, by name.
    const std::vector<std::string> shard = e2e::shard_of(e2e::golden_tests(), i, 2);
    std::vector<std::string> expected;
    for (const auto& [file, test] : edited) {
      if (std::find(shard.begin(), shard.end(), test) != shard.end()) expected.push_back(file);
    }
    e2e::EnvChanges env = actual_dir(dirs[i]);
    env.emplace("TEST_TOTAL_SHARDS", "2");
    env.emplace("TEST_SHARD_INDEX", std::to_string(i));
    EXPECT_EQ(suite({}, env).status, expected.empty() ? 0 : 101) << "shard " << i << " of 2";
    EXPECT_EQ(names(files_in(dirs[i])), expected) << "shard " << i << " of 2";
  }
  copy_over_goldens(dirs[0]);
  copy_over_goldens(dirs[1]);
  const auto full = suite({"--test-threads", "1"});
  EXPECT_EQ(full.status, 0) << full.out;
  EXPECT_EQ(e2e::scrub(full.out), passed_run(e2e::golden_tests()));
}

// A folder that cannot be made or written stops the run before its first
// line, as an unwritable JUnit file does; an empty value is a bad setting.
// Permissions do not bind the superuser: as root the suite runs without the
// capabilities that override them.
TEST_F(ActualDir, UnwritableFolderStopsBeforeTheFirstTest) {
  const fs::path file = tmp() / "plain";
  e2e::write_file(file, "");
  const fs::path locked = tmp() / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  struct Case {
    fs::path dir;
    std::string error;
  };
  const Case cases[] = {
      {file / "actual", "Custom { kind: NotADirectory, error: PathError { path: \"" + (file / "actual").string() +
                            "\", err: Os { code: 20, kind: NotADirectory, message: \"Not a directory\" } } }"},
      {locked, "Custom { kind: PermissionDenied, error: PathError { path: \"" + locked.string() +
                   "\", err: Os { code: 13, kind: PermissionDenied, message: \"Permission denied\" } } }"},
  };
  for (const auto& c : cases) {
    e2e::ProcessResult r;
    if (::geteuid() == 0) {
      r = run_suite("/usr/bin/setpriv",
                    {"--bounding-set=-dac_override,-dac_read_search", e2e::golden_jux_fixture(), "golden_setup"},
                    actual_dir(c.dir));
      if (r.err.starts_with("setpriv: ")) GTEST_SKIP() << "root cannot give up its file capabilities here: " << r.err;
    } else {
      r = suite({"golden_setup"}, actual_dir(c.dir));
    }
    EXPECT_EQ(r.status, 101) << c.dir;
    EXPECT_EQ(r.out, "") << c.dir;
    EXPECT_EQ(r.err, "error: io error when running tests: " + c.error + "\n");
  }
  EXPECT_EQ(files_in(locked), Files{});
  fs::permissions(locked, fs::perms::owner_all);

  const auto empty = suite({"golden_setup"}, {{"JUX_ACTUAL_DIR", ""}});
  EXPECT_EQ(empty.status, 101);
  EXPECT_EQ(empty.out, "");
  EXPECT_NE(empty.err.find("\nJUX_ACTUAL_DIR should be a folder path, but is ``\n"), std::string::npos) << empty.err;
}

}  // namespace
}  // namespace golden_e2e
