#pragma once
// A suite's scenario files as tests of its table, merged in name order with
// the tests compiled into it.

#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "golden/golden_workflow.hpp"
#include "golden/scenario_discovery.hpp"
#include "runner/core/test_entry.hpp"

namespace golden {

class ScenarioTests {
 public:
  // The scenario files of the workflow's suite; an error is a whole line's
  // message naming the file.
  static base::Result<ScenarioTests, std::string> discover(Workflow& workflow);

  // `compiled` (in name order) and one test per scenario file, in name
  // order; a scenario whose test's name is taken is an error naming it. The
  // entries refer to this object, which must outlive the run.
  base::Result<std::vector<runner::TestEntry>, std::string> merged_with(std::span<const runner::TestEntry> compiled) const;

 private:
  ScenarioTests(Workflow& workflow, std::vector<ScenarioFile> files) : workflow_(&workflow), files_(std::move(files)) {}

  Workflow* workflow_;
  std::vector<ScenarioFile> files_;
};

}  // namespace golden
