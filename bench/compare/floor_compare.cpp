// Runs each whole-process measure against its floor, alternating the two in
// the same run so that the machine's load falls on both alike, and prints a
// table of medians and ratios. Started by bench/compare.sh.
//
//   floor_compare [--runs N] [--json FILE] [--subjects DIR] [--label TEXT] [NAME_FILTER]
//
// "ratio" is the subject's median wall time over the floor's; "spread"
// gives the quartiles of the ratios of each pair of neighbouring runs, a
// measure of how much the load moved during the run; "cpu ratio" compares
// the medians of user plus system time of each process tree, which the
// machine's load moves less than wall time. "peak" is the process's own
// maximum resident memory, "peak ratio" the subject's over the floor's.
// "goal" is the ratio a measure should stay within: of wall times, or of
// peaks for the measures of memory.
//
// --json writes the same table as JSON, so that the tables of two commits
// can be set side by side (bench/side_by_side.py). --subjects takes
// golden_jux (the one in its suite root, where it has one),
// synthetic_suite, capture_flood and golden_copies from another build's
// folder (the floors stay this build's), to measure an older commit with
// the same floors; a measure whose subject that build lacks is left out.
#include <algorithm>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timed_run.hpp"

namespace {
using bench::ProcessSpec;

constexpr const char* kFloors = BENCH_FLOOR_DIR;
const std::string kFloodBytes = std::to_string(200ul << 20);
const std::string kMismatchBytes = "100000000";

std::string floor_program(const char* name) { return std::string(kFloors) + "/" + name; }

// A suite root holding the nine's golden files and 1,000 scenario files of
// one run each (`list`) with their golden files, and the stand-in tool:
// made afresh for each comparison, for the suite rooted there.
constexpr int kScenarioFiles = 1000;
void make_scenario_root() {
  namespace fs = std::filesystem;
  const fs::path root = BENCH_SCENARIO_ROOT;
  fs::remove_all(root);
  const fs::path golden = root / "tests/golden/jux";
  fs::create_directories(golden);
  fs::create_directories(root / "target/debug");
  fs::copy_file(BENCH_TOOL, root / "target/debug/jux");
  for (const auto& entry : fs::directory_iterator(BENCH_GOLDEN_DIR)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), golden / entry.path().filename());
  }
  auto write = [](const fs::path& path, std::string_view bytes) { std::ofstream(path, std::ios::binary) << bytes; };
  for (int i = 0; i < kScenarioFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "b%04d", i);
    write(golden / (std::string(name) + ".toml"), "[[run]]\nargs = [\"list\"]\n");
    write(golden / (std::string(name) + ".1.exitcode"), "0\n");
    write(golden / (std::string(name) + ".1.stdout"), "listeners: 0\n");
    write(golden / (std::string(name) + ".1.stderr"), "No online listeners. Pass --all to include offline.\n");
  }
}

struct Subjects {
  std::string golden_jux = BENCH_GOLDEN_JUX;
  std::string scenario_suite = BENCH_SCENARIO_SUITE;
  std::string synthetic_suite = BENCH_SYNTHETIC_SUITE;
  std::string capture_flood = BENCH_CAPTURE_FLOOD;
  std::string golden_copies = BENCH_GOLDEN_COPIES;
};

// What a goal is a ratio of.
enum class Judged { Wall, Peak };

struct Measure {
  std::string name;
  std::string floor_name;
  ProcessSpec subject;
  ProcessSpec floor;
  int runs;
  std::optional<double> goal;  // the ratio to stay within, if one is set
  Judged judged = Judged::Wall;
};

// The fake tools of the measures of memory, in a folder of their own that
// goes when the comparison ends.
class ToolScripts {
 public:
  ToolScripts() {
    std::string dir = (std::filesystem::temp_directory_path() / "floor_compare_XXXXXX").native();
    if (::mkdtemp(dir.data()) == nullptr) return;
    dir_ = dir;
    // Floods both streams, then does what the stand-in tool does.
    flood_then_tool_ = write("flood_then_jux", "\"" + std::string(BENCH_FLOOD) + "\" " + kFloodBytes + " " + kFloodBytes +
                                                  "\nexec \"" + BENCH_TOOL + "\" \"$@\"\n");
    // A list of 100 MB where the golden holds "listeners: 0".
    long_list_ = write("long_list", "yes | head -c " + kMismatchBytes +
                                        "\necho 'No online listeners. Pass --all to include offline.' >&2\n");
  }
  ToolScripts(const ToolScripts&) = delete;
  ToolScripts& operator=(const ToolScripts&) = delete;
  ~ToolScripts() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  const std::string& flood_then_tool() const { return flood_then_tool_; }
  const std::string& long_list() const { return long_list_; }

 private:
  std::string write(const char* name, const std::string& body) const {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    return path.native();
  }

  std::filesystem::path dir_;
  std::string flood_then_tool_, long_list_;
};

std::vector<Measure> measures(const Subjects& subjects, const ToolScripts& tools) {
  const std::vector<std::pair<std::string, std::string>> ten_thousand = {{"SYNTH_TESTS", "10000"}};
  const char* const kWritingFloor = "threads + one line written per test";
  const char* const kThreadFloor = "threads alone, nothing written";
  std::vector<Measure> table;
  for (auto [at_once, label] : {std::pair{"2", "2 threads"}, std::pair{"1", "1 thread"}}) {
    table.push_back({std::string("10,000 trivial tests, ") + label,
                     kWritingFloor,
                     {{subjects.synthetic_suite, "--test-threads", at_once}, ten_thousand},
                     {{floor_program("thread_floor"), "10000", at_once, "--lines"}},
                     10,
                     1.1});
  }
  for (auto [at_once, label] : {std::pair{"2", "2 threads"}, std::pair{"1", "1 thread"}}) {
    table.push_back({std::string("10,000 trivial tests, ") + label,
                     kThreadFloor,
                     {{subjects.synthetic_suite, "--test-threads", at_once}, ten_thousand},
                     {{floor_program("thread_floor"), "10000", at_once}},
                     10,
                     1.3});
  }
  table.push_back({"golden_jux --list",
                   "an empty C++ program linked dynamically with libstdc++",
                   {{subjects.golden_jux, "--list"}},
                   {{floor_program("empty_program")}},
                   40,
                   1.0});
  table.push_back({"1,000 scenario files of one run each, 2 at a time",
                   "1,000 starts of the same stand-in tool with threads, pipes and temporary folders",
                   {{subjects.scenario_suite, "--test-threads", "2", "golden_b"}},
                   {{floor_program("process_floor"), "2", BENCH_TOOL, "1000", "list"}},
                   10,
                   1.1});
  table.push_back({"golden_jux --list, 1,000 scenario files", "golden_jux --list, the nine alone",
                   {{subjects.scenario_suite, "--list"}},
                   {{subjects.golden_jux, "--list"}},
                   40,
                   1.5});
  const char* const kProcessFloor = "12 starts of the same stand-in tool with threads, pipes and temporary folders";
  table.push_back({"the nine scenarios, 2 at a time",
                   kProcessFloor,
                   {{subjects.golden_jux, "--test-threads", "2"}},
                   {{floor_program("process_floor"), "2", BENCH_TOOL}},
                   20,
                   1.05});
  table.push_back({"the nine scenarios, 1 at a time",
                   kProcessFloor,
                   {{subjects.golden_jux, "--test-threads", "1"}},
                   {{floor_program("process_floor"), "1", BENCH_TOOL}},
                   20,
                   std::nullopt});
  const char* const kRepeatedFloor = "the same floor, 100 times over";
  for (auto [at_once, label] : {std::pair{"2", "2 threads"}, std::pair{"1", "1 thread"}}) {
    table.push_back({std::string("900 tests, the nine 100 times over, ") + label,
                     kRepeatedFloor,
                     {{subjects.golden_copies, "--test-threads", at_once}},
                     {{floor_program("process_floor"), at_once, BENCH_TOOL, "100"}},
                     10,
                     1.05});
  }
  table.push_back({"run_captured, 200 MiB per stream",
                   "two threads draining the same pipes into memory of the final size",
                   {{subjects.capture_flood, BENCH_FLOOD, kFloodBytes, kFloodBytes}},
                   {{floor_program("pipe_floor"), BENCH_FLOOD, kFloodBytes, kFloodBytes}},
                   10,
                   std::nullopt});
  table.push_back({"golden_setup passing with 200 MiB captured per stream (peak)",
                   "the 400 MiB drained into memory once (pipe_floor)",
                   {{subjects.golden_jux, "--exact", "golden_setup"}, {{"JUX_BINARY", tools.flood_then_tool()}}},
                   {{floor_program("pipe_floor"), BENCH_FLOOD, kFloodBytes, kFloodBytes}},
                   10,
                   1.05,
                   Judged::Peak});
  table.push_back({"golden_list_empty failing on 100 MB of standard output (peak)",
                   "the output held once and its message made once",
                   {{subjects.golden_jux, "--exact", "golden_list_empty"}, {{"JUX_BINARY", tools.long_list()}}, 101},
                   {{floor_program("mismatch_floor"), kMismatchBytes}},
                   10,
                   1.1,
                   Judged::Peak});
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

// One row of the table.
struct Row {
  const Measure* measure;
  int runs;
  double subject_ms, floor_ms, ratio, spread_low, spread_high;
  double subject_cpu_ms, floor_cpu_ms, cpu_ratio;
  double subject_peak_mib, floor_peak_mib, peak_ratio;
};

Row measure_row(const Measure& m, int runs, bool& ok) {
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
  return {&m,
          runs,
          median(subject.seconds) * 1e3,
          median(floor.seconds) * 1e3,
          median(subject.seconds) / median(floor.seconds),
          quantile(pair_ratios, 0.25),
          quantile(pair_ratios, 0.75),
          median(subject.cpu_seconds) * 1e3,
          median(floor.cpu_seconds) * 1e3,
          median(subject.cpu_seconds) / median(floor.cpu_seconds),
          median(subject.rss_mib),
          median(floor.rss_mib),
          median(subject.rss_mib) / median(floor.rss_mib)};
}

const char* judged_name(Judged judged) { return judged == Judged::Peak ? "peak" : "wall"; }

std::string goal_text(const Measure& m) {
  if (!m.goal) return "";
  char text[32];
  std::snprintf(text, sizeof text, "≤ %.2fx %s", *m.goal, judged_name(m.judged));
  return text;
}

void print_row(const Row& r) {
  std::printf("| %s | %s | %.2f | %.2f | %.2fx | %.2f–%.2f | %.2f | %.2f | %.2fx | %.1f | %.1f | %.2fx | %s |\n",
              r.measure->name.c_str(), r.measure->floor_name.c_str(), r.subject_ms, r.floor_ms, r.ratio, r.spread_low,
              r.spread_high, r.subject_cpu_ms, r.floor_cpu_ms, r.cpu_ratio, r.subject_peak_mib, r.floor_peak_mib,
              r.peak_ratio, goal_text(*r.measure).c_str());
  std::fflush(stdout);
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string json_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

bool write_json(const std::string& path, const std::string& label, const std::vector<Row>& rows) {
  std::ofstream out(path);
  out << "{\"label\": " << json_string(label) << ", \"measures\": [";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    out << (i == 0 ? "\n  " : ",\n  ") << "{\"measure\": " << json_string(r.measure->name)
        << ", \"floor\": " << json_string(r.measure->floor_name) << ", \"runs\": " << r.runs
        << ", \"subject_ms\": " << json_number(r.subject_ms) << ", \"floor_ms\": " << json_number(r.floor_ms)
        << ", \"ratio\": " << json_number(r.ratio) << ", \"spread\": [" << json_number(r.spread_low) << ", "
        << json_number(r.spread_high) << "], \"subject_cpu_ms\": " << json_number(r.subject_cpu_ms)
        << ", \"floor_cpu_ms\": " << json_number(r.floor_cpu_ms) << ", \"cpu_ratio\": " << json_number(r.cpu_ratio)
        << ", \"subject_peak_mib\": " << json_number(r.subject_peak_mib)
        << ", \"floor_peak_mib\": " << json_number(r.floor_peak_mib)
        << ", \"peak_ratio\": " << json_number(r.peak_ratio)
        << ", \"goal\": " << (r.measure->goal ? json_number(*r.measure->goal) : "null")
        << ", \"goal_of\": " << json_string(judged_name(r.measure->judged)) << "}";
  }
  out << "\n]}\n";
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  int runs_override = 0;
  std::string_view filter;
  std::string json_path, label;
  Subjects subjects;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs_override = std::atoi(argv[++i]);
    } else if (arg == "--json" && i + 1 < argc) {
      json_path = argv[++i];
    } else if (arg == "--label" && i + 1 < argc) {
      label = argv[++i];
    } else if (arg == "--subjects" && i + 1 < argc) {
      const std::string dir = argv[++i];
      // A build's own suite root, where it has one, holds the suite that
      // starts that build's tool.
      const std::string rooted = dir + "/suite_root/golden_jux";
      subjects = {std::filesystem::exists(rooted) ? rooted : dir + "/golden_jux", dir + "/golden_jux_scenarios",
                  dir + "/synthetic_suite", dir + "/capture_flood", dir + "/golden_copies"};
    } else if (arg.starts_with("--")) {
      std::fprintf(stderr, "floor_compare: unknown option %s\n", argv[i]);
      return 2;
    } else {
      filter = arg;
    }
  }
  std::printf(
      "| measure | floor | subject ms | floor ms | ratio | spread | subject cpu ms | floor cpu ms | cpu ratio | subject "
      "peak MiB | floor peak MiB | peak ratio | goal |\n");
  std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
  bool ok = true;
  make_scenario_root();
  const ToolScripts tools;
  const std::vector<Measure> table = measures(subjects, tools);
  std::vector<Row> rows;
  for (const Measure& m : table) {
    if ((m.name + " " + m.floor_name).find(filter) == std::string::npos) continue;
    if (!std::filesystem::exists(m.subject.argv[0])) {
      std::fprintf(stderr, "floor_compare: no %s: \"%s\" left out\n", m.subject.argv[0].c_str(), m.name.c_str());
      continue;
    }
    rows.push_back(measure_row(m, runs_override > 0 ? runs_override : m.runs, ok));
    print_row(rows.back());
  }
  if (!json_path.empty() && !write_json(json_path, label, rows)) {
    std::fprintf(stderr, "floor_compare: cannot write %s\n", json_path.c_str());
    ok = false;
  }
  return ok ? 0 : 1;
}
