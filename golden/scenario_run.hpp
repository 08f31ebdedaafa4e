#pragma once
// The body of a scenario file's test: the file read and checked, its runs
// made in order in one fresh sandbox home, each compared result held whole
// against its golden file, and with `home = true` the home's tree against
// <case>.home/. A failure is reported at the place in the scenario file
// that it concerns.

#include "golden/golden_run.hpp"
#include "golden/scenario_discovery.hpp"

namespace golden {

void run_scenario(GoldenRun& run, const ScenarioFile& file);

}  // namespace golden
