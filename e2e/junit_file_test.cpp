// The JUnit file beside the console report (XML_OUTPUT_FILE): the console
// stays as it was, the file names the tests that ran and validates, and it
// appears whole at the end of the run or not at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/report_tools.hpp"
#include "test_support/scratch_dir.hpp"

namespace {
namespace fs = std::filesystem;
using e2e::run_unstable;
using Names = std::vector<std::string>;

// The test names of the document's testcases, in document order.
Names testcase_names(const std::string& document) {
  static const std::regex testcase(R"re(<testcase classname="[^"]*" name="([^"]*)")re");
  Names names;
  for (std::sregex_iterator it(document.begin(), document.end(), testcase), end; it != end; ++it)
    names.push_back((*it)[1]);
  return names;
}

// Whatever is in the folder, by name.
Names entries(const fs::path& dir) {
  Names names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class JunitFile : public testing::Test {
 protected:
  e2e::EnvChanges with_file(e2e::EnvChanges env = {}) const {
    env.emplace("XML_OUTPUT_FILE", file_.string());
    return env;
  }

  const test_support::ScratchDir scratch_{"jux_junit_file_"};
  const fs::path dir_ = scratch_.path();
  const fs::path file_ = dir_ / "report.xml";
};

// Whatever the console shows, it shows it unchanged (the JUnit report too),
// and the file names the same tests.
TEST_F(JunitFile, BesideEachConsoleFormat) {
  for (const std::string format : {"pretty", "terse", "json", "junit"}) {
    const std::vector<std::string> args = {"--format", format, "--test-threads", "1", "golden_s"};
    const auto plain = run_unstable(e2e::golden_jux(), args);
    const auto both = run_unstable(e2e::golden_jux(), args, with_file());
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.err, "");
    EXPECT_EQ(e2e::scrub(both.out), e2e::scrub(plain.out)) << format;
    const std::string document = e2e::read_file(file_);
    EXPECT_EQ(testcase_names(document), e2e::golden_tests_selected({"golden_s"})) << format;
    EXPECT_EQ(entries(dir_), Names{"report.xml"}) << "no scratch file left";
    fs::remove(file_);
  }
}

// Passing, failing and sharded runs each name the tests that ran.
TEST_F(JunitFile, EachRunNamesItsTests) {
  e2e::reset_fixture_root();
  e2e::write_file(e2e::fixture_root() / "tests/golden/jux/setup.exitcode", "1\n");
  struct Case {
    std::vector<std::string> args;
    e2e::EnvChanges env;
    int status;
    Names names;
  };
  // The shard of four that holds the failing test: its place in name order.
  const Names& all = e2e::golden_tests();
  const std::size_t failing = (std::find(all.begin(), all.end(), "golden_setup") - all.begin()) % 4;
  const Case cases[] = {
      {{"golden_s"}, {}, 101, e2e::golden_tests_selected({"golden_s"})},
      {{"--format", "json", "--exact", "golden_stop_all"}, {}, 0, {"golden_stop_all"}},
      {{"--format", "terse"},
       {{"TEST_TOTAL_SHARDS", "4"}, {"TEST_SHARD_INDEX", std::to_string(failing)}},
       101,
       e2e::shard_of(all, failing, 4)},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--test-threads", "1"});
    const auto r = run_unstable(e2e::golden_jux_fixture(), args, with_file(c.env));
    EXPECT_EQ(r.status, c.status) << r.err;
    const std::string document = e2e::read_file(file_);
    EXPECT_EQ(testcase_names(document), c.names) << document;
  }
  EXPECT_NE(e2e::read_file(file_).find("<failure message=\"assertion `left == right` failed: exit code mismatch for "
                                       "setup\" type=\"assert\"><![CDATA["),
            std::string::npos);
}

// A file that cannot be written ends the run before its first line, names
// the path, and leaves nothing behind.
TEST_F(JunitFile, UnwritablePathStopsBeforeAnyTest) {
  struct Case {
    fs::path path;
    std::string kind;
    std::string os_error;
  };
  std::vector<Case> cases = {
      {dir_ / "missing" / "report.xml", "NotFound",
       "Os { code: 2, kind: NotFound, message: \"No such file or directory\" }"},
      {dir_, "IsADirectory", "Os { code: 21, kind: IsADirectory, message: \"Is a directory\" }"},
  };
  const fs::path locked = dir_ / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // Permissions do not bind the superuser.
  if (::geteuid() != 0) {
    cases.push_back({locked / "report.xml", "PermissionDenied",
                     "Os { code: 13, kind: PermissionDenied, message: \"Permission denied\" }"});
  }
  for (const auto& c : cases) {
    for (const std::string format : {"pretty", "junit"}) {
      const auto r = run_unstable(e2e::golden_jux(), {"--format", format, "golden_setup"},
                                  {{"XML_OUTPUT_FILE", c.path.string()}});
      EXPECT_EQ(r.status, 101) << c.path;
      EXPECT_EQ(r.out, "") << c.path;
      EXPECT_EQ(r.err, "error: io error when running tests: Custom { kind: " + c.kind + ", error: PathError { path: \"" +
                           c.path.string() + "\", err: " + c.os_error + " } }\n");
    }
  }
  EXPECT_EQ(entries(dir_), Names{"locked"});
  EXPECT_EQ(entries(locked), Names{});
}

// While the tests run, the folder holds the old file alone (the tool of the
// test lists it); the new document replaces it whole at the end.
TEST_F(JunitFile, AppearsWholeAtTheEnd) {
  e2e::reset_fixture_root();
  const test_support::ScratchDir notes("jux_junit_seen_");
  const fs::path seen = notes / "seen";
  const fs::path tool = e2e::fixture_root() / "fake/jux";
  e2e::write_file(tool, "#!/bin/sh\nls -A '" + dir_.string() + "' >> '" + seen.string() + "'\nexit 3\n", true);
  e2e::write_file(file_, "old");
  const auto r = run_unstable(e2e::golden_jux_fixture(), {"--exact", "golden_unknown_cmd"},
                              with_file({{"JUX_BINARY", tool.string()}}));
  EXPECT_EQ(r.status, 101) << r.err;
  EXPECT_EQ(e2e::read_file(seen), "report.xml\n");
  EXPECT_EQ(testcase_names(e2e::read_file(file_)), Names{"golden_unknown_cmd"});
  EXPECT_EQ(entries(dir_), Names{"report.xml"});
}

// A run that ends early (its report cannot be written) leaves the old file
// as it was, and a listing writes none.
TEST_F(JunitFile, NoFileFromAnUnfinishedRunOrAListing) {
  e2e::write_file(file_, "old");
  const auto r = e2e::run({.program = e2e::golden_jux(),
                             .args = {"golden_setup"},
                             .env = with_file(),
                             .close_stdout = true});
  EXPECT_EQ(r.status, 101);
  EXPECT_TRUE(r.err.starts_with("error: io error when running tests: ")) << r.err;
  EXPECT_EQ(e2e::read_file(file_), "old");
  EXPECT_EQ(entries(dir_), Names{"report.xml"});

  fs::remove(file_);
  const auto listing = run_unstable(e2e::golden_jux(), {"--list"}, with_file());
  EXPECT_EQ(listing.status, 0) << listing.err;
  EXPECT_EQ(entries(dir_), Names{});
}

}  // namespace
