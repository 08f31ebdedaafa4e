#pragma once
// The golden workflow of one suite in a console run: it declares its
// settings and the suite's tool variable; before the first test it parses
// them and starts the run's records; after the summary it adds its lines.
// Test bodies reach the run through it.

#include <optional>

#include "golden/golden_run.hpp"
#include "golden/suite_description.hpp"
#include "runner/core/run_hooks.hpp"

namespace golden {

class Workflow {
 public:
  explicit Workflow(SuiteDescription suite) : suite_(std::move(suite)) {}
  Workflow(const Workflow&) = delete;
  Workflow& operator=(const Workflow&) = delete;

  // The runner's hooks; they refer to this workflow, which must outlive the run.
  runner::RunHooks hooks();
  // The run that the hooks started; test bodies run only after it started.
  GoldenRun& run() { return *run_; }
  const SuiteDescription& suite() const { return suite_; }

 private:
  runner::RunStatus start_run(const runner::EnvSnapshot& env);
  runner::RunEndNote end_run(const runner::RunEnd& end);

  SuiteDescription suite_;
  std::optional<GoldenRun> run_;
};

}  // namespace golden
