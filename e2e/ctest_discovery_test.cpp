// One CTest test per scenario: the project's own build lists them all, and a
// project outside this one gets the same from cmake/JuxDiscoverTests.cmake
// with one line, each test run, timed and failed on its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.hpp"

namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

e2e::ProcessResult tool(const char* program, std::vector<std::string> args, const fs::path& cwd = {}) {
  return e2e::run({.program = program, .args = std::move(args), .cwd = cwd});
}

// The names of `ctest -N`, "  Test  #3: name" per line, sorted.
Names listed(const std::string& out) {
  static const std::regex line(R"(^\s*Test\s+#\d+: (.+)$)");
  Names names;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (std::regex_match(l, m, line)) names.push_back(m[1]);
  }
  std::sort(names.begin(), names.end());
  return names;
}

Names with_prefix(const std::string& prefix) {
  Names names;
  for (const auto& n : e2e::golden_tests()) names.push_back(prefix + n);
  return names;
}

TEST(CTestDiscovery, TheProjectsBuildListsEveryScenario) {
  // From the suite's own folder, so that the log of a ctest running this test stays whole.
  const auto r = tool(JUX_CTEST_COMMAND, {"-N"}, fs::path(JUX_BINARY_DIR) / "tests");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(listed(r.out), e2e::golden_tests()) << r.out;
}

// A project of its own around the fixture suite: configure, build, list,
// run one, run all with one failing scenario.
TEST(CTestDiscovery, AnotherProjectGetsOneTestPerScenario) {
  const fs::path root = fs::path(JUX_BINARY_DIR) / "ctest_discovery";
  fs::remove_all(root);
  e2e::write_file(root / "src/suite.cpp",
                    "#include <unistd.h>\n"
                    "int main(int, char** argv) { execv(\"" + e2e::golden_jux_fixture() +
                        "\", argv); return 127; }\n");
  e2e::write_file(root / "src/CMakeLists.txt",
                    "cmake_minimum_required(VERSION 3.25)\n"
                    "project(outside LANGUAGES CXX)\n"
                    "enable_testing()\n"
                    "include(\"" + (e2e::source_dir() / "cmake/JuxDiscoverTests.cmake").string() + "\")\n"
                    "add_executable(suite suite.cpp)\n"
                    "jux_discover_tests(suite TEST_PREFIX fixture. PROPERTIES LABELS golden)\n");
  const fs::path build = root / "build";
  auto r = tool(JUX_CMAKE_COMMAND, {"-S", (root / "src").string(), "-B", build.string(), "-G", JUX_CMAKE_GENERATOR,
                                    "-DCMAKE_CXX_COMPILER=" JUX_CXX_COMPILER});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  r = tool(JUX_CMAKE_COMMAND, {"--build", build.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  r = tool(JUX_CTEST_COMMAND, {"-N", "-L", "golden"}, build);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(listed(r.out), with_prefix("fixture.")) << r.out;

  e2e::reset_fixture_root();
  e2e::write_file(e2e::fixture_root() / "tests/golden/jux/setup.exitcode", "1\n");
  const fs::path junit = root / "ctest.xml";
  r = tool(JUX_CTEST_COMMAND, {"-j2", "-R", "[.]golden_setup$", "--output-junit", junit.string()}, build);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("0% tests passed, 1 tests failed out of 1"), std::string::npos) << r.out;
  // The scenario's own output, under its own name.
  const std::string document = e2e::read_file(junit);
  EXPECT_NE(document.find("name=\"fixture.golden_setup\""), std::string::npos) << document;
  EXPECT_NE(document.find("exit code mismatch for setup"), std::string::npos) << document;

  r = tool(JUX_CTEST_COMMAND, {"-j2"}, build);
  EXPECT_NE(r.status, 0);
  // CTest rounds its percentage to the nearest whole, and to no more than 99 when a test failed.
  const std::size_t all = e2e::golden_tests().size();
  const long percent = std::min(99L, std::lround(100.0 * static_cast<double>(all - 1) / static_cast<double>(all)));
  EXPECT_NE(r.out.find(std::to_string(percent) + "% tests passed, 1 tests failed out of " + std::to_string(all)),
            std::string::npos)
      << r.out;
  const auto failed = r.out.substr(r.out.find("The following tests FAILED:"));
  EXPECT_NE(failed.find("fixture.golden_setup (Failed)"), std::string::npos) << failed;
  EXPECT_EQ(std::count(failed.begin(), failed.end(), '\n'), 2) << failed;
  e2e::reset_fixture_root();
}

}  // namespace
