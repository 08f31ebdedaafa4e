#pragma once
// What a suite adds to a run without the runner knowing what it is: its
// environment settings, a step before the first test of a console run, what
// it says of the run, and lines after the summary.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "runner/core/env_setting.hpp"
#include "runner/core/env_snapshot.hpp"
#include "runner/core/run_failure.hpp"

namespace runner {

// What a finished run was, for the lines after its summary.
struct RunEnd {
  std::size_t suite_size = 0;    // tests in the table
  std::size_t selected = 0;      // tests the run was to run
  std::size_t filtered_out = 0;  // by filters, skips or shards
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t ignored = 0;
  bool human_report = false;     // pretty or terse on standard output
};

struct RunEndNote {
  // After the summary of a human report; on standard error with any other
  // format. May be empty.
  std::string lines;
  bool fails_run = false;  // the run then ends with status 101
};

// A named value that a report which shows more than the summary (the HTML
// page) gives in its header, such as the tool that the suite tests.
struct RunFact {
  std::string name;
  std::string value;
};

struct RunHooks {
  // The suite's settings, read with the runner's when the run starts.
  std::vector<SettingInfo> settings;
  // Once, before the first report line, with the values of every setting
  // as the run started; an error stops the run.
  std::function<RunStatus(const EnvSnapshot& env)> before_run;
  // Once, after before_run, when such a report is written.
  std::function<std::vector<RunFact>()> facts;
  // Once, after the summary and what the report writes after it.
  std::function<RunEndNote(const RunEnd&)> after_run;
};

}  // namespace runner
