// Runs each whole-process measure against its floor, alternating the two in
// the same run so that the machine's load falls on both alike, and prints a
// table of medians and ratios. Started by bench/compare.sh.
//
//   floor_compare [--runs N] [NAME_FILTER]
//
// "ratio" is the subject's median wall time over the floor's; "spread"
// gives the quartiles of the ratios of each pair of neighbouring runs, a
// measure of how much the load moved during the run; "cpu ratio" compares
// the medians of user plus system time of each process tree, which the
// machine's load moves less than wall time. "peak" is the process's own
// maximum resident memory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "timed_run.hpp"

namespace {
using bench::ProcessSpec;

constexpr const char* kFloors = BENCH_FLOOR_DIR;
const std::string kFloodBytes = std::to_string(200ul << 20);

std::string floor_program(const char* name) { return std::string(kFloors) + "/" + name; }

struct Measure {
  std::string name;
  ProcessSpec subject;
  ProcessSpec floor;
  int runs;
};

std::vector<Measure> measures() {
  const std::vector<std::pair<std::string, std::string>> ten_thousand = {{"SYNTH_TESTS", "10000"}};
  std::vector<Measure> table;
  for (const char* at_once : {"2", "1"}) {
    table.push_back({std::string("golden suite, ") + at_once + " at a time",
                     {{BENCH_GOLDEN_JUX, "--test-threads", at_once}},
                     {{floor_program("process_floor"), at_once, BENCH_TOOL}},
                     20});
  }
  for (const char* at_once : {"2", "1"}) {
    table.push_back({std::string("10,000 passing tests, ") + at_once + " at a time",
                     {{BENCH_SYNTHETIC_SUITE, "--test-threads", at_once}, ten_thousand},
                     {{floor_program("thread_floor"), "10000", at_once}},
                     10});
  }
  // Not goals: how much of the gap above the report's own writes explain.
  for (const char* at_once : {"2", "1"}) {
    table.push_back({std::string("10,000 passing tests, ") + at_once + " at a time, floor writing the lines too",
                     {{BENCH_SYNTHETIC_SUITE, "--test-threads", at_once}, ten_thousand},
                     {{floor_program("thread_floor"), "10000", at_once, "--lines"}},
                     10});
  }
  table.push_back({"run_captured, 200 MiB per stream",
                   {{BENCH_CAPTURE_FLOOD, BENCH_FLOOD, kFloodBytes, kFloodBytes}},
                   {{floor_program("pipe_floor"), BENCH_FLOOD, kFloodBytes, kFloodBytes}},
                   10});
  table.push_back({"golden_jux --list", {{BENCH_GOLDEN_JUX, "--list"}}, {{floor_program("empty_program")}}, 40});
  return table;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

struct Side {
  std::vector<double> seconds;
  std::vector<double> cpu_seconds;
  std::vector<double> rss_mib;
};

bool sample(const ProcessSpec& spec, Side& side) {
  bench::TimedRun run = bench::timed_run(spec);
  side.seconds.push_back(run.seconds);
  side.cpu_seconds.push_back(run.cpu_seconds);
  side.rss_mib.push_back(static_cast<double>(run.max_rss_kib) / 1024);
  if (!run.ok) std::fprintf(stderr, "floor_compare: %s failed\n", spec.argv[0].c_str());
  return run.ok;
}

}  // namespace

int main(int argc, char** argv) {
  int runs_override = 0;
  std::string_view filter;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs_override = std::atoi(argv[++i]);
    } else {
      filter = arg;
    }
  }
  std::printf("| measure | subject ms | floor ms | ratio | spread | subject cpu ms | floor cpu ms | cpu ratio | subject peak MiB | floor peak MiB |\n");
  std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
  bool ok = true;
  for (const Measure& m : measures()) {
    if (m.name.find(filter) == std::string::npos) continue;
    const int runs = runs_override > 0 ? runs_override : m.runs;
    Side subject, floor;
    // One of each to warm the caches, not counted.
    ok = sample(m.subject, subject) && sample(m.floor, floor) && ok;
    subject = {};
    floor = {};
    for (int i = 0; i < runs; ++i) {
      // Alternate which goes first, so neither always follows the other.
      if (i % 2 == 0) {
        ok = sample(m.subject, subject) && sample(m.floor, floor) && ok;
      } else {
        ok = sample(m.floor, floor) && sample(m.subject, subject) && ok;
      }
    }
    std::vector<double> pair_ratios;
    for (int i = 0; i < runs; ++i) pair_ratios.push_back(subject.seconds[i] / floor.seconds[i]);
    std::printf("| %s | %.2f | %.2f | %.2fx | %.2f–%.2f | %.2f | %.2f | %.2fx | %.1f | %.1f |\n", m.name.c_str(),
                median(subject.seconds) * 1e3, median(floor.seconds) * 1e3,
                median(subject.seconds) / median(floor.seconds), quantile(pair_ratios, 0.25),
                quantile(pair_ratios, 0.75), median(subject.cpu_seconds) * 1e3, median(floor.cpu_seconds) * 1e3,
                median(subject.cpu_seconds) / median(floor.cpu_seconds), median(subject.rss_mib),
                median(floor.rss_mib));
    std::fflush(stdout);
  }
  return ok ? 0 : 1;
}
