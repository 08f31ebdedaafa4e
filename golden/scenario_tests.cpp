/*
 * Turns a suite's scenario files into runner test entries and merges them with the compiled tests.
 * discover() stores the file list, and merged_with() builds one entry per stored file, whose body
 * calls run_scenario only when that entry is run. A name clash with a compiled test fails the
 * whole merge, so no partial table is returned.
 */
#include "golden/scenario_tests.hpp"

#include <algorithm>
#include <optional>

#include "golden/scenario_run.hpp"

namespace golden {

base::Result<ScenarioTests, std::string> ScenarioTests::discover(Workflow& workflow) {
  auto files = discover_scenarios(workflow.suite());
  if (!files) return base::Failed<std::string>{files.error()};
  return ScenarioTests(workflow, std::move(files).value());
}

base::Result<std::vector<runner::TestEntry>, std::string> ScenarioTests::merged_with(
    std::span<const runner::TestEntry> compiled) const {
  std::vector<runner::TestEntry> tests(compiled.begin(), compiled.end());
  tests.reserve(compiled.size() + files_.size());
  for (const ScenarioFile& file : files_) {
    const auto taken = std::find_if(compiled.begin(), compiled.end(),
                                    [&](const runner::TestEntry& e) { return e.name == file.test_name; });
    if (taken != compiled.end()) {
      return base::Failed<std::string>{"scenario file " + file.source_path + ": its test " + file.test_name +
                                       " is already a test of the suite"};
    }
    // The body captures this pointer by value but the file by reference, and the ignore message is
    // a view of the file's text, so files_ must not change while entries exist.
    Workflow* workflow = workflow_;
    tests.push_back({
        .name = file.test_name,
        .ignore = file.ignore.has_value(),
        .ignore_message = file.ignore ? std::optional<std::string_view>(*file.ignore) : std::nullopt,
        .source_path = file.source_path,
        .start_line = 1,
        .start_col = 1,
        .end_line = file.last_line,
        .end_col = file.end_col,
        .kind = runner::TestKind::Integration,
        .body = [workflow, &file]() -> std::optional<std::string> {
          run_scenario(workflow->run(), file);
          // run_scenario returns nothing, so this line is reached only when it came back normally.
          return std::nullopt;
        },
    });
  }
  // Scenario tests were appended after the compiled ones, so the joined list has to be sorted
  // again.
  std::stable_sort(tests.begin(), tests.end(),
                   [](const runner::TestEntry& a, const runner::TestEntry& b) { return a.name < b.name; });
  return tests;
}

}  // namespace golden
