// The soak: a bounded, seeded, randomized run of the built suite. Each run
// draws a fake tool's behaviour for every scenario (hang, fork, daemonize,
// flood, die by a signal, stop itself, fail once), the settings (bless,
// time limit, retries, actual outputs, --fail-fast, threads, formats, the
// JUnit file) and the faults (a signal to the suite at a random moment, an
// address-space limit, standard output closed), and then holds the run to
// what must hold however it ended:
// - no false pass: exit status 0 only when every tool did what its goldens
//   say, or bless wrote what it did from a run that ended by itself;
// - every golden byte for byte its old content or the complete new one, and
//   no file beside it; every actual output complete;
// - nothing that the tools started alive 5 s after the end, no home left;
// - every report complete or absent.
// The faults include those that no handler sees (SIGKILL of the suite,
// whose homes the next run of the suite removes) and those that starve it
// (a file-size limit, few file descriptors).
// JUX_SOAK_RUNS runs (default 12), from JUX_SOAK_FIRST (0), of the soak
// seeded JUX_SOAK_SEED (default: a new seed, printed).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>

#include "e2e/harness.hpp"
#include "e2e/soak_plan.hpp"
#include "e2e/soak_run.hpp"
#include "test_support/process_watch.hpp"

namespace soak {
namespace {

namespace fs = std::filesystem;
using Outcome = Expectation::Outcome;

long long setting(const char* name, long long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::stoll(value) : fallback;
}

bool ended_normally(const Result& r) { return r.signal == 0 && (r.status == 0 || r.status == 101); }

// SIGKILL of the suite, which no handler sees: what it started must end
// with it, but its homes, a bless's temporary file and the JUnit file's are
// left for the next run of the suite to clear.
bool killed(const Result& r) { return r.signal_sent && r.signal == SIGKILL; }

// The run of the suite after a killed one, which selects no test: its start
// removes the homes that the killed run left.
Result next_run(const Tree& tree) {
  Plan none;
  none.all = false;
  none.selected = {"no_such_test"};
  return run(tree, none);
}

std::string head(const std::string& text, std::size_t n = 3000) {
  return text.size() <= n ? text : text.substr(0, n) + "\n[... " + std::to_string(text.size() - n) + " bytes more]";
}

class Checks {
 public:
  Checks(const Tree& tree, const Plan& plan, const Result& result) : tree_(tree), plan_(plan), r_(result) {
    for (const Scenario& s : scenarios()) expected_[s.golden_case] = expect(plan, s, tree.goldens());
  }

  std::vector<std::string> broken() {
    if (r_.hung) broken_.push_back("the run was still going after a minute");
    end_of_run();
    passes();
    goldens();
    actual_outputs();
    reports();
    leftovers();
    return broken_;
  }

 private:
  void end_of_run() {
    if (ended_normally(r_) || r_.hung) return;
    if (r_.signal_sent && r_.signal == plan_.harness_signal) return;
    broken_.push_back("the suite ended with status " + std::to_string(r_.status) + ", signal " +
                      std::to_string(r_.signal));
  }

  // Whether a blessing run settled every file of the scenario that its
  // complete output does not match, each now holding that output.
  bool blessed_whole(const Scenario& s) const {
    const Expectation& e = expected_.at(s.golden_case);
    if (!plan_.bless || !e.bless_passes) return false;
    return std::all_of(e.new_content.begin(), e.new_content.end(), [&](const auto& file) {
      return e2e::read_file(tree_.golden_dir() / (s.golden_case + file.first)) == file.second;
    });
  }

  void passes() {
    bool all_pass = true;
    for (const Scenario& s : scenarios()) {
      if (!plan_.selects(s)) continue;
      const Expectation& e = expected_.at(s.golden_case);
      const bool passed = e.outcome == Outcome::Pass || blessed_whole(s);
      if (r_.status == 0 && r_.signal == 0 && e.outcome == Outcome::Fail && !passed) {
        broken_.push_back("false pass: exit status 0, but " + test_name(s) + "'s tool (" +
                          behaviour_name(plan_.tools.at(s.golden_case).behaviour) + ") does not do what its goldens say");
      }
      all_pass = all_pass && e.outcome != Outcome::Either && (passed || (plan_.bless && e.bless_passes));
    }
    const bool faults = r_.signal_sent || plan_.address_limit || plan_.closed_stdout || plan_.hard != HardFault::None;
    if (all_pass && !faults && r_.status != 0) {
      broken_.push_back("every tool did what its goldens say (or was blessed), but the exit status is " +
                        std::to_string(r_.status) + ", signal " + std::to_string(r_.signal));
    }
  }

  // The scenario and the extension of a golden file's name.
  const Scenario* scenario_of(const std::string& name, std::string& extension) const {
    for (const Scenario& s : scenarios()) {
      for (const char* ext : {".exitcode", ".stdout"}) {
        if (name == s.golden_case + ext) {
          extension = ext;
          return &s;
        }
      }
    }
    return nullptr;
  }

  // Whether the file's scenario ran, and its tool's output cannot be foretold.
  bool any_output(const std::string& name) const {
    std::string extension;
    const Scenario* s = scenario_of(name, extension);
    return s != nullptr && plan_.selects(*s) && expected_.at(s->golden_case).any_output;
  }

  // The bytes a complete run of the file's scenario gives where its golden
  // differs, if this run could have written them.
  const std::string* new_content(const std::string& name) const {
    std::string extension;
    const Scenario* s = scenario_of(name, extension);
    if (s == nullptr || !plan_.selects(*s)) return nullptr;
    const auto& content = expected_.at(s->golden_case).new_content;
    const auto found = content.find(extension);
    return found == content.end() ? nullptr : &found->second;
  }

  void goldens() {
    for (const auto& entry : fs::directory_iterator(tree_.golden_dir())) {
      const std::string name = entry.path().filename().string();
      if (!tree_.goldens().contains(name) && !killed(r_)) {
        broken_.push_back("a file beside the goldens: " + name);
      }
    }
    for (const auto& [name, old] : tree_.goldens()) {
      const fs::path path = tree_.golden_dir() / name;
      if (fs::symlink_status(path).type() != fs::file_type::regular) {
        broken_.push_back("golden " + name + " is no longer a regular file");
        continue;
      }
      const std::string now = e2e::read_file(path);
      if (now == old || (plan_.bless && any_output(name))) continue;
      const std::string* whole = new_content(name);
      if (!plan_.bless || whole == nullptr || now != *whole) {
        broken_.push_back("golden " + name + " holds neither its old bytes nor a complete new output: " +
                          head(text_form(now), 200));
      }
    }
  }

  void actual_outputs() {
    if (!fs::exists(tree_.actual_dir())) return;
    for (const auto& entry : fs::directory_iterator(tree_.actual_dir())) {
      const std::string name = entry.path().filename().string();
      if (any_output(name)) continue;
      const std::string* whole = new_content(name);
      if (whole == nullptr || e2e::read_file(entry.path()) != *whole) {
        broken_.push_back("actual output " + name + " is not what a complete run gave: " +
                          head(text_form(e2e::read_file(entry.path())), 200));
      }
    }
  }

  void reports() {
    // Under a file-size limit or few descriptors a report's write may fail as
    // one to a full disk does: the report stops there, and the run says so.
    const bool starved = plan_.hard == HardFault::FileSizeLimit || plan_.hard == HardFault::FewDescriptors;
    const bool complete = ended_normally(r_) && !plan_.closed_stdout && !plan_.address_limit && !starved;
    if (complete) {
      const auto holds = [&](std::string_view text) { return r_.out.find(text) != std::string::npos; };
      const bool whole = plan_.format == "junit"  ? r_.out.ends_with("</testsuites>\n")
                         : plan_.format == "json" ? holds("{ \"type\": \"suite\", \"event\": \"ok\"") ||
                                                        holds("{ \"type\": \"suite\", \"event\": \"failed\"")
                                                  : holds("\ntest result: ");
      if (!whole) broken_.push_back("the run ended by itself, but its " + plan_.format + " report is not whole");
    }
    for (const auto& entry : fs::directory_iterator(tree_.reports())) {
      const std::string name = entry.path().filename().string();
      if (name != "report.xml") {
        if (!killed(r_)) broken_.push_back("a file beside the JUnit file: " + name);
        continue;
      }
      const std::string doc = e2e::read_file(entry.path());
      if (!doc.starts_with("<?xml") || !doc.ends_with("</testsuites>\n")) {
        broken_.push_back("the JUnit file is not whole: " + head(doc, 300));
      }
    }
    if (plan_.xml_file && complete && !fs::exists(tree_.xml_file())) {
      broken_.push_back("the run ended by itself, but wrote no JUnit file");
    }
  }

  // Nothing the tools started is alive 5 s after the end, and no home or
  // record of homes is left (after SIGKILL: once the next run has ended).
  void leftovers() {
    const std::vector<std::int64_t> alive = test_support::survivors(tree_.noted_pids(), std::chrono::seconds(5));
    for (std::int64_t pid : alive) ::kill(static_cast<pid_t>(pid), SIGKILL);
    if (killed(r_)) {
      const Result next = next_run(tree_);
      if (next.status != 0) {
        broken_.push_back("the run after the killed one ended with status " + std::to_string(next.status) + ": " +
                          head(next.err, 300));
      }
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(tree_.tmp())) {
      const std::string name = entry.path().filename().string();
      // ThreadSanitizer's own file, which a run killed as it starts leaves.
      if (!name.starts_with("tsan.")) left.push_back(name);
    }
    if (!alive.empty()) {
      std::string pids;
      for (std::int64_t pid : alive) pids += " " + std::to_string(pid);
      broken_.push_back(std::to_string(alive.size()) + " processes the tools started still alive 5 s after the end:" + pids);
    }
    if (!left.empty()) broken_.push_back("left in TMPDIR: " + left.front() + (left.size() > 1 ? " and more" : ""));
  }

  static std::string text_form(const std::string& bytes) {
    std::string out;
    for (char c : bytes) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
  }

  const Tree& tree_;
  const Plan& plan_;
  const Result& r_;
  std::map<std::string, Expectation> expected_;
  std::vector<std::string> broken_;
};

TEST(Soak, RandomRunsKeepEveryGuarantee) {
  const std::uint64_t seed = static_cast<std::uint64_t>(setting("JUX_SOAK_SEED", std::random_device{}()));
  const int first = static_cast<int>(setting("JUX_SOAK_FIRST", 0));
  const int runs = static_cast<int>(setting("JUX_SOAK_RUNS", 12));
  std::cout << "soak: seed " << seed << ", runs " << first << " to " << first + runs - 1 << std::endl;
  // A suite or tool that dies of a signal leaves no core file anywhere.
  const rlimit no_core{0, 0};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);

  const Tree tree;
  int failed = 0;
  for (int index = first; index < first + runs && failed < 3; ++index) {
    const Plan plan = draw_plan(seed, index, e2e::kSanitized);
    tree.prepare(plan);
    const Result result = run(tree, plan);
    Checks checks(tree, plan, result);
    const std::vector<std::string> broken = checks.broken();
    if (broken.empty()) continue;
    ++failed;
    tree.clear_tmp();  // the next run starts clean
    std::string what;
    for (const std::string& line : broken) what += "  - " + line + "\n";
    ADD_FAILURE() << "soak " << plan.describe() << "broke:\n"
                  << what << "status " << result.status << ", signal " << result.signal
                  << (result.signal_sent ? " (the plan's signal was sent)" : "") << "\nstandard error:\n"
                  << head(result.err) << "\nstandard output:\n"
                  << head(result.out);
  }
  std::cout << "soak: " << runs << " runs, " << failed << " failed" << std::endl;
}

}  // namespace
}  // namespace soak
