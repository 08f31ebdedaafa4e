/*
 * Draws random but repeatable runs of the golden suite and predicts how each test in them should
 * end. draw_plan() turns a seed and a run index into a Plan: a tool behaviour for each scenario,
 * the suite's options and the faults to inject. Plan::describe() prints that plan with the
 * settings that replay it, and expect() derives a scenario's outcome and new golden content from
 * the same plan. Scenarios are tied to their tools and goldens by the golden_case string. One
 * generator feeds all the draws in sequence, so adding, removing or reordering a draw changes the
 * plans that existing seeds give.
 */
#include "e2e/soak_plan.hpp"

#include <signal.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace soak {
namespace {

// Each call advances the shared generator, so a Draw is passed by reference; a copy would repeat
// the same numbers.
struct Draw {
  std::mt19937_64 rng;
  bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
  template <class T>
  const T& pick(const std::vector<T>& from) {
    // Both bounds are inclusive, hence size - 1. The list must not be empty, and an entry listed
    // twice is twice as likely.
    return from[static_cast<std::size_t>(between(0, static_cast<int>(from.size()) - 1))];
  }
};

struct BehaviourName {
  Behaviour behaviour;
  const char* name;
};
constexpr BehaviourName kNames[] = {
    {Behaviour::Ok, "ok"},           {Behaviour::Slow, "slow"},         {Behaviour::ExitCode, "exit"},
    {Behaviour::ExtraOutput, "extra"}, {Behaviour::Flood, "flood"},      {Behaviour::BigFlood, "bigflood"},
    {Behaviour::Crash, "crash"},     {Behaviour::Hang, "hang"},         {Behaviour::PipeHolder, "holder"},
    {Behaviour::Daemon, "daemon"},   {Behaviour::StopSelf, "stop"},     {Behaviour::IgnoreTerm, "ignoreterm"},
    {Behaviour::Flaky, "flaky"},     {Behaviour::HomeWriter, "homewriter"},
};

const char* hard_fault_name(HardFault fault) {
  switch (fault) {
    case HardFault::None: return "none";
    case HardFault::KillHarness: return "SIGKILL of the suite";
    case HardFault::QuitHarness: return "SIGQUIT of the suite";
    case HardFault::FileSizeLimit: return "file-size limit";
    case HardFault::FewDescriptors: return "RLIMIT_NOFILE 9";
  }
  return "?";
}

// Tools that never end by themselves: a time limit or an interruption ends them.
bool endless(Behaviour b) {
  return b == Behaviour::Hang || b == Behaviour::PipeHolder || b == Behaviour::StopSelf || b == Behaviour::IgnoreTerm;
}

ToolPlan draw_tool(Draw& draw, bool address_limit) {
  // Those that end by themselves twice as often as those that wait for the
  // time limit or an interruption, which take most of a run's time.
  std::vector<Behaviour> kinds = {Behaviour::Slow,       Behaviour::Slow,       Behaviour::ExitCode,
                                  Behaviour::ExitCode,   Behaviour::ExtraOutput, Behaviour::ExtraOutput,
                                  Behaviour::Flood,      Behaviour::Flood,      Behaviour::Crash,
                                  Behaviour::Crash,      Behaviour::Daemon,     Behaviour::Daemon,
                                  Behaviour::Flaky,      Behaviour::Flaky,      Behaviour::Hang,
                                  Behaviour::PipeHolder, Behaviour::StopSelf,   Behaviour::IgnoreTerm,
                                  Behaviour::HomeWriter};
  // BigFlood is drawn only under the address-space limit; expect() counts on that when it predicts
  // a failure for it.
  if (address_limit) kinds.push_back(Behaviour::BigFlood);
  ToolPlan tool;
  // Six tools in ten behave. Of the rest, without the address limit, there are 19 entries: Slow
  // gets 0.4 * 2/19, about 4%, and Hang about 2%.
  tool.behaviour = draw.chance(0.6) ? Behaviour::Ok : draw.pick(kinds);
  // Delay, signal and size are drawn whatever the behaviour is, though describe() shows them just
  // for the behaviours that they matter to.
  tool.delay_ms = draw.between(0, 300);
  tool.signal = draw.pick(std::vector<int>{SIGSEGV, SIGABRT, SIGKILL, SIGTERM, SIGBUS});
  tool.bytes = draw.between(1, 1 << 20);
  return tool;
}

}  // namespace

const char* behaviour_name(Behaviour behaviour) {
  for (const BehaviourName& n : kNames) {
    if (n.behaviour == behaviour) return n.name;
  }
  return "?";
}

// The order counts: draw_plan() draws tools and selections by walking this list, so a new or moved
// entry changes what old seeds replay.
const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"cleanup_session_empty", false, false}, {"deliver", false, true},       {"deliver_no_target", false, true},
      {"list_empty", true, false},             {"session_resume_empty", false, false}, {"setup", false, false},
      {"stop_all", false, false},              {"stop_nonexistent", false, false},     {"unknown_cmd", false, false},
  };
  return all;
}

std::string test_name(const Scenario& scenario) { return "golden_" + scenario.golden_case; }

bool Plan::selects(const Scenario& scenario) const {
  return all || std::find(selected.begin(), selected.end(), test_name(scenario)) != selected.end();
}

Plan draw_plan(std::uint64_t seed, int index, bool sanitized) {
  // seed_seq keeps 32 bits of each value, so the seed goes in as two halves: 0x100000002 becomes 2
  // and 1. With the index mixed in, run 7 can be drawn without drawing runs 0 to 6 first.
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                    static_cast<std::uint32_t>(index)};
  Draw draw{std::mt19937_64(seq)};
  Plan plan;
  plan.seed = seed;
  plan.index = index;
  // A sanitized run skips this draw altogether, so the same seed and index give it a different
  // plan from here on.
  plan.address_limit = !sanitized && draw.chance(0.15);
  for (const Scenario& s : scenarios()) plan.tools[s.golden_case] = draw_tool(draw, plan.address_limit);
  plan.all = draw.chance(0.7);
  if (!plan.all) {
    for (const Scenario& s : scenarios()) {
      if (draw.chance(0.4)) plan.selected.push_back(test_name(s));
    }
    // With nine scenarios at 0.4 each, about one selection in a hundred (0.6 to the ninth) comes
    // out empty; one test is then named so that the plan selects something.
    if (plan.selected.empty()) plan.selected.push_back(test_name(draw.pick(scenarios())));
  }
  plan.threads = draw.between(1, 4);
  plan.bless = draw.chance(0.3);
  // Half of the plans have no limit, and a quarter each get "0.3" and "3". expect() compares
  // against the exact text "0.3", so the spelling must match there.
  if (draw.chance(0.5)) plan.timeout = draw.chance(0.5) ? "0.3" : "3";
  plan.retries = draw.pick(std::vector<int>{0, 0, 0, 1, 1, 2});
  plan.actual_dir = draw.chance(0.3);
  plan.fail_fast = draw.chance(0.2);
  plan.format = draw.pick(std::vector<std::string>{"pretty", "pretty", "pretty", "terse", "json", "junit"});
  plan.xml_file = draw.chance(0.3);
  if (draw.chance(0.35)) {
    plan.harness_signal = draw.pick(std::vector<int>{SIGINT, SIGTERM, SIGHUP});
    plan.signal_delay_ms = draw.between(0, 1000);
  }
  plan.closed_stdout = draw.chance(0.1);
  if (draw.chance(0.3)) {
    std::vector<HardFault> hard{HardFault::KillHarness, HardFault::QuitHarness, HardFault::FileSizeLimit};
    if (!sanitized) hard.push_back(HardFault::FewDescriptors);
    plan.hard = draw.pick(hard);
    // These two faults are delivered as the harness signal, so they replace any signal and delay
    // drawn above.
    if (plan.hard == HardFault::KillHarness || plan.hard == HardFault::QuitHarness) {
      plan.harness_signal = plan.hard == HardFault::KillHarness ? SIGKILL : SIGQUIT;
      plan.signal_delay_ms = draw.between(0, 1000);
    }
  }
  // A tool that never ends needs a time limit or an interruption to end it.
  const bool any_endless = std::any_of(scenarios().begin(), scenarios().end(), [&](const Scenario& s) {
    return plan.selects(s) && endless(plan.tools.at(s.golden_case).behaviour);
  });
  // A SIGKILL or SIGQUIT from the hard faults also makes harness_signal nonzero and so counts as
  // an interruption.
  if (any_endless && !plan.timeout && plan.harness_signal == 0) {
    if (draw.chance(0.5)) {
      plan.timeout = "0.3";
    } else {
      plan.harness_signal = draw.pick(std::vector<int>{SIGINT, SIGTERM, SIGHUP});
      plan.signal_delay_ms = draw.between(0, 1000);
    }
  }
  return plan;
}

std::string Plan::describe() const {
  std::ostringstream out;
  out << "seed " << seed << ", run " << index << " (JUX_SOAK_SEED=" << seed << " JUX_SOAK_FIRST=" << index
      << " JUX_SOAK_RUNS=1 replays it)\n";
  for (const Scenario& s : scenarios()) {
    if (!selects(s)) continue;
    const ToolPlan& t = tools.at(s.golden_case);
    out << "  " << s.golden_case << ": " << behaviour_name(t.behaviour);
    if (t.behaviour == Behaviour::Slow || t.behaviour == Behaviour::Crash) out << " after " << t.delay_ms << " ms";
    // sigabbrev_np() returns the name without its prefix, "SEGV" for SIGSEGV, so "SIG" is written
    // in front.
    if (t.behaviour == Behaviour::Crash) out << " by SIG" << sigabbrev_np(t.signal);
    if (t.behaviour == Behaviour::Flood) out << " of " << t.bytes << " bytes";
    out << "\n";
  }
  out << "  threads " << threads << ", format " << format << (all ? ", every test" : ", tests named")
      << (bless ? ", JUX_BLESS=1" : "") << (timeout ? ", JUX_TOOL_TIMEOUT=" + *timeout : "")
      << (retries ? ", JUX_TEST_RETRIES=" + std::to_string(retries) : "") << (actual_dir ? ", JUX_ACTUAL_DIR" : "")
      << (fail_fast ? ", --fail-fast" : "") << (xml_file ? ", XML_OUTPUT_FILE" : "") << "\n";
  out << "  faults:";
  if (!harness_signal && !address_limit && !closed_stdout && hard == HardFault::None) out << " none";
  // A KillHarness or QuitHarness plan shows up twice in this line: here with its delay, and below
  // under the fault's own name.
  if (harness_signal) out << " SIG" << sigabbrev_np(harness_signal) << " to the suite after " << signal_delay_ms << " ms;";
  if (address_limit) out << " address-space limit;";
  if (closed_stdout) out << " standard output closed;";
  if (hard != HardFault::None) out << " " << hard_fault_name(hard) << ";";
  out << "\n";
  return out.str();
}

// Predicts a test that runs to its end. Whether the test is selected, and whether a signal to the
// suite or --fail-fast cuts it short, is not looked at here, so a caller has to allow for that.
// The scenario must have an entry in plan.tools, and one with has_stdout also needs its ".stdout"
// golden, as at() throws on a missing key.
Expectation expect(const Plan& plan, const Scenario& scenario, const std::map<std::string, std::string>& goldens) {
  using Outcome = Expectation::Outcome;
  const ToolPlan& tool = plan.tools.at(scenario.golden_case);
  const std::string stdout_golden = scenario.has_stdout ? goldens.at(scenario.golden_case + ".stdout") : "";
  Expectation e{Outcome::Pass, {}, false, endless(tool.behaviour)};
  // Comes before the switch because with so few descriptors no behaviour has a predictable result:
  // either outcome and any output are accepted.
  if (plan.hard == HardFault::FewDescriptors) {
    e.outcome = Outcome::Either;
    e.any_output = true;
    return e;
  }
  switch (tool.behaviour) {
    case Behaviour::Ok:
    case Behaviour::Daemon:
    case Behaviour::HomeWriter:
      break;
    case Behaviour::Slow:
      // The drawn delay goes up to 300 ms, which can meet this limit, so both results are allowed.
      // With "3" or no limit the test must pass.
      if (plan.timeout == "0.3") e.outcome = Outcome::Either;
      break;
    case Behaviour::ExitCode:
      e = {Outcome::Fail, {{".exitcode", "42\n"}}, true, false};
      break;
    case Behaviour::Flaky:
      // A single retry is enough to pass. The content of the failed attempt is given in both
      // cases.
      e = {plan.retries > 0 ? Outcome::Pass : Outcome::Fail, {{".exitcode", "42\n"}}, true, false};
      break;
    case Behaviour::ExtraOutput:
      // Without a stdout golden there is nothing for the extra line to differ from, so the
      // expectation stays at Pass; Flood follows the same rule.
      if (scenario.has_stdout) e = {Outcome::Fail, {{".stdout", stdout_golden + "soak extra line\n"}}, true, false};
      break;
    case Behaviour::Flood:
      if (scenario.has_stdout) {
        // The flood comes before the normal output: with bytes = 5 the new content is five NUL
        // bytes and then the golden text.
        e = {Outcome::Fail, {{".stdout", std::string(static_cast<std::size_t>(tool.bytes), '\0') + stdout_golden}}, true,
             false};
      }
      break;
    case Behaviour::BigFlood:
      e.outcome = Outcome::Fail;
      break;
    case Behaviour::Crash:
      // Outside a pipeline no new content is expected. Within one, SIGABRT (6) gives "134\n".
      e.outcome = Outcome::Fail;
      // The pipeline's shell reports the signal that ended its last command
      // as an exit code (128 + the signal), which compares and blesses as one.
      if (scenario.pipeline) e.new_content[".exitcode"] = std::to_string(128 + tool.signal) + "\n";
      break;
    case Behaviour::Hang:
    case Behaviour::PipeHolder:
    case Behaviour::StopSelf:
    case Behaviour::IgnoreTerm:
      // Retries do not change this, unlike for Flaky, because each attempt would hang again.
      e.outcome = Outcome::Fail;
      break;
  }
  return e;
}

}  // namespace soak
