#pragma once
// One run of the soak: what the fake tool does in each scenario, the
// settings and the faults, drawn from a seed and the run's number; and what
// each behaviour allows the run to do (pass, write into a golden file).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace soak {

// What the fake tool does when a scenario runs it. The tool reads it from
// the plan file (see soak_run.cpp); "the real tool" is the build's stand-in.
enum class Behaviour {
  Ok,          // the real tool
  Slow,        // waits (`delay_ms`), then the real tool
  ExitCode,    // the real tool, then exits 42
  ExtraOutput, // the real tool and one line more on standard output
  Flood,       // `bytes` zero bytes on standard output, then the real tool
  BigFlood,    // 400 MB on standard output: more than an address-space limit holds
  Crash,       // waits (`delay_ms`), then kills itself with `signal`
  Hang,        // sleeps for ever
  PipeHolder,  // leaves a child holding its output pipes, then the real tool
  Daemon,      // leaves a child in a session of its own, pipes closed, then the real tool
  StopSelf,    // stops itself (SIGSTOP)
  IgnoreTerm,  // ignores SIGTERM and sleeps for ever
  Flaky,       // its first call exits 42 after the real tool, later calls are the real tool
  HomeWriter,  // leaves a child that goes on writing into the sandbox home, then the real tool
};

const char* behaviour_name(Behaviour behaviour);

struct ToolPlan {
  Behaviour behaviour = Behaviour::Ok;
  int delay_ms = 0;
  int signal = 0;
  long bytes = 0;
};

// The nine scenarios by golden case, with what the goldens hold.
struct Scenario {
  std::string golden_case;  // "list_empty"
  bool has_stdout;          // a .stdout golden besides the .exitcode one
  bool pipeline;            // the tool runs at the end of the shell pipeline
};
const std::vector<Scenario>& scenarios();
std::string test_name(const Scenario& scenario);  // "golden_list_empty"

// The faults that no handler of the suite sees coming, or that starve it.
enum class HardFault {
  None,
  KillHarness,     // SIGKILL of the suite: tools tied to its life, homes cleared by the next run
  QuitHarness,     // SIGQUIT: handled as an interruption
  FileSizeLimit,   // a report write past RLIMIT_FSIZE fails as a write, not by SIGXFSZ
  FewDescriptors,  // RLIMIT_NOFILE 9: a home removal that meets EMFILE is retried
};

struct Plan {
  std::uint64_t seed = 0;
  int index = 0;
  std::map<std::string, ToolPlan> tools;  // by golden case
  std::vector<std::string> selected;      // test names; all nine when `all`
  bool all = true;

  int threads = 1;
  bool bless = false;
  std::optional<std::string> timeout;  // JUX_TOOL_TIMEOUT
  int retries = 0;
  bool actual_dir = false;
  bool fail_fast = false;
  std::string format = "pretty";
  bool xml_file = false;

  int harness_signal = 0;  // sent after `signal_delay_ms`, if the run still goes
  int signal_delay_ms = 0;
  bool address_limit = false;  // prlimit --as
  bool closed_stdout = false;
  HardFault hard = HardFault::None;

  // Every setting and fault, on one line each, for a failure's message.
  std::string describe() const;
  bool selects(const Scenario& scenario) const;
};

// The plan of run `index` of the soak seeded `seed`: the same for the same
// two numbers. Under a sanitizer no address-space limit (its shadow memory
// does not fit) and no shortage of file descriptors (it probes memory
// through a pipe of its own, and reports the probe that fails for want of
// descriptors as a fault of the program).
Plan draw_plan(std::uint64_t seed, int index, bool sanitized);

// What one scenario's run comes to under a plan, whatever else happens.
struct Expectation {
  enum class Outcome { Pass, Fail, Either } outcome;
  // The bytes that a blessing run writes into each golden file that the
  // run's complete output does not match, by extension (".exitcode").
  std::map<std::string, std::string> new_content;
  // Whether such a blessing run passes the test.
  bool bless_passes = false;
  // Whether the run never ends by itself (a time limit or an interruption ends it).
  bool endless = false;
  // Whether what the tool gives cannot be foretold (it runs short of file
  // descriptors too): its golden files and actual outputs may then hold
  // whatever its run gave.
  bool any_output = false;
};
// `goldens`: the golden files' original bytes, by file name.
Expectation expect(const Plan& plan, const Scenario& scenario, const std::map<std::string, std::string>& goldens);

}  // namespace soak
