// golden_jux: the suite's tests, with the scenario files of its golden
// folder among them, run by the runner as the arguments say.
#include <string>
#include <vector>

#include "golden/golden_workflow.hpp"
#include "golden/scenario_tests.hpp"
#include "platform/console/output.hpp"
#include "platform/this_process/process_exit.hpp"
#include "platform/this_process/program_args.hpp"
#include "runner/runner.hpp"
#include "tests/golden_tests.hpp"
#include "tests/jux_suite.hpp"
#include "tests/suite_root.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args = platform::program_args(argc, argv);
  golden::Workflow workflow(jux::jux_suite(jux::suite_root()));
  const std::vector<runner::TestEntry> compiled = jux::golden_tests(workflow);
  // The scenario files join them; a bad one stops everything before it starts.
  auto scenarios = golden::ScenarioTests::discover(workflow);
  auto tests = scenarios ? scenarios.value().merged_with(compiled)
                         : base::Result<std::vector<runner::TestEntry>, std::string>(base::Failed<std::string>{scenarios.error()});
  if (!tests) {
    (void)platform::write_all(platform::Stream::Err, "error: " + tests.error() + "\n");
    platform::exit_process(101);
  }
  runner::runner_entry(args, tests.value(), workflow.hooks());
  return 0;
}
