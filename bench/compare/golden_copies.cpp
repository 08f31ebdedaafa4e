// The golden suite with its tests copied, for the 900-test measure: the
// nine scenarios 100 times over, one copy of all nine after another, against
// the build's suite root. Every argument goes to the runner as it does for
// golden_jux.
#include <string>
#include <vector>

#include "golden/golden_workflow.hpp"
#include "platform/this_process/program_args.hpp"
#include "runner/runner.hpp"
#include "tests/golden_tests.hpp"
#include "tests/jux_suite.hpp"
#include "tests/suite_root.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args = platform::program_args(argc, argv);
  constexpr int kCopies = 100;
  golden::Workflow workflow(jux::jux_suite(jux::suite_root()));
  const std::vector<runner::TestEntry> nine = jux::golden_tests(workflow);
  std::vector<runner::TestEntry> tests;
  for (int copy = 0; copy < kCopies; ++copy) tests.insert(tests.end(), nine.begin(), nine.end());
  runner::runner_entry(args, tests, workflow.hooks());
  return 0;
}
