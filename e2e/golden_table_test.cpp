// The test table as the listings show it: one entry per scenario of the
// suite's source and per scenario file in its golden folder, in name order;
// the spans of the source's scenarios point at each test's name there.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "e2e/golden_fixture.hpp"

namespace golden_e2e {
namespace {

// Splitting at newlines puts source line n at index n - 1, which the span check relies on.
std::vector<std::string> source_lines() {
  std::istringstream source(e2e::read_file(e2e::source_dir() / "tests/golden_jux.cpp"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(source, line);) lines.push_back(line);
  return lines;
}

// The scenarios as the source defines them, each at the start of a line.
std::vector<std::string> defined_scenarios() {
  static const std::regex definition(R"(^GOLDEN_SCENARIO\((\w+)\))");
  std::vector<std::string> names;
  for (const auto& line : source_lines()) {
    std::smatch m;
    if (std::regex_search(line, m, definition)) names.push_back(m[1]);
  }
  return names;
}

// The tests of the scenario files in the golden folder: <case>.toml is golden_<case>.
std::vector<std::string> scenario_files() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(e2e::source_dir() / "tests/golden/jux")) {
    if (entry.path().extension() == ".toml") names.push_back("golden_" + entry.path().stem().string());
  }
  return names;
}

TEST(GoldenTable, ListsEveryScenarioOnceInNameOrder) {
  auto r = e2e::run({.program = e2e::golden_jux(), .args = {"--list"}});
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> scenarios = defined_scenarios();
  ASSERT_FALSE(scenarios.empty());
  const std::vector<std::string> files = scenario_files();
  scenarios.insert(scenarios.end(), files.begin(), files.end());
  std::sort(scenarios.begin(), scenarios.end());
  std::string listed;
  for (const auto& name : scenarios) listed += name + ": test\n";
  EXPECT_EQ(r.out, listed + "\n" + std::to_string(scenarios.size()) + " tests, 0 benchmarks\n");
  EXPECT_EQ(e2e::golden_tests(), scenarios);
}

TEST(GoldenTable, SpansPointAtEachNameInTheSource) {
  auto r = e2e::run({.program = e2e::golden_jux(),
                       .args = {"-Z", "unstable-options", "--list", "--format", "json"},
                       .env = {{"JUX_TEST_UNSTABLE", "1"}}});
  ASSERT_EQ(r.status, 0) << r.err;
  static const std::regex entry(
      R"re("name": "(\w+)", "ignore": false, "ignore_message": "", "source_path": "tests/golden_jux.cpp", "start_line": (\d+), "start_col": (\d+), "end_line": (\d+), "end_col": (\d+))re");
  const auto lines = source_lines();
  std::vector<std::string> names;
  for (std::sregex_iterator it(r.out.begin(), r.out.end(), entry), end; it != end; ++it) {
    const auto& m = *it;
    std::string name = m[1];
    std::size_t line = std::stoul(m[2]), col = std::stoul(m[3]);
    names.push_back(name);
    EXPECT_EQ(m[4], m[2]) << name;
    EXPECT_EQ(std::stoul(m[5]), col + name.size()) << name;
    ASSERT_LE(line, lines.size()) << name;
    EXPECT_EQ(lines[line - 1].substr(col - 1, name.size() + 1), name + ")") << name << " at " << line << ":" << col;
  }
  std::vector<std::string> scenarios = defined_scenarios();
  std::sort(scenarios.begin(), scenarios.end());
  EXPECT_EQ(names, scenarios) << r.out;
}

}  // namespace
}  // namespace golden_e2e
