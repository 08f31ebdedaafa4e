#pragma once
// One whole process, timed from its start to its end, its standard output
// drained from a pipe as a user's pipeline would, its standard error dropped.

#include <string>
#include <utility>
#include <vector>

namespace bench {

struct ProcessSpec {
  std::vector<std::string> argv;
  std::vector<std::pair<std::string, std::string>> env;  // set on top of ours
  int exit_status = 0;  // the status of a run that went as it should
};

struct TimedRun {
  double seconds = 0;
  double cpu_seconds = 0;  // user and system time of the process and its children
  long max_rss_kib = 0;  // the process's peak resident memory
  bool ok = false;       // started and exited with the spec's status
};

TimedRun timed_run(const ProcessSpec& spec);

}  // namespace bench
