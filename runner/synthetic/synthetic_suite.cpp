// A suite with a made-up test table, for the runner's own tests and the
// benchmark. The table comes from the environment:
//
//   SYNTH_PLAN   comma-separated behaviours, one test each, e.g.
//                "pass,fail,print,sleep=200,throw,ignore"; the crashing
//                ones (overflow, null, divzero, raise=<signal number>) end
//                the process, and so does oomthread (memory that runs out
//                on a thread of the body's own, where nothing catches it)
//   SYNTH_TESTS  a number of tests instead, all "pass" (or random below)
//   SYNTH_SEED   with SYNTH_TESTS: each test's behaviour drawn at random
//
// Test i is named "t<i, five digits>_<behaviour>". Every argument goes to the
// runner unchanged.
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/process.hpp"
#include "runner/runner.hpp"
#include "runner/synthetic/synthetic_variables.hpp"

namespace {
using runner::TestEntry;

constexpr const char* kSource = "runner/synthetic/synthetic_suite.cpp";

[[noreturn]] void fail_check(const std::string& message) {
  runner::fail_test(message, runner::SourceLocation{kSource, 1, 1});
}

void print_lines(const std::string& name) {
  std::cout << "out from " << name << "\n";
  std::cerr << "err from " << name << std::endl;
  // A thread the body starts writes into the same capture buffer.
  runner::spawn_thread([name] { std::cout << "thread of " << name << "\n"; }).join();
}

// Deep enough for any stack: each frame holds a buffer the compiler cannot
// drop, and the call through a volatile pointer is never made a loop.
int recurse(int depth);
int (*volatile recurse_again)(int) = recurse;
int recurse(int depth) {
  volatile char frame[512];
  frame[depth % sizeof frame] = static_cast<char>(depth);
  return recurse_again(depth + 1) + frame[0];
}

// Values the compiler cannot see through, so the faults happen at run time.
int* volatile null_pointer = nullptr;
volatile int seven = 7;
volatile int zero = 0;
volatile int sink = 0;

// Starts SYNTH_TOOL_SCRIPT with bash on a thread of its own; the script
// writes a line to the FIFO SYNTH_TOOL_READY once it runs. Then faults.
void crash_during_tool_run() {
  const char* script = std::getenv(synthetic::kToolScript);
  const char* ready = std::getenv(synthetic::kToolReady);
  if (script == nullptr || ready == nullptr) fail_check("SYNTH_TOOL_SCRIPT and SYNTH_TOOL_READY must be set");
  std::thread([command = std::string(script)] {
    (void)platform::run_captured({.program = "bash", .search_path = true, .args = {"-c", command}});
  }).detach();
  std::ifstream started(ready);
  std::string line;
  std::getline(started, line);
  *null_pointer = 1;
}

struct Behaviour {
  std::string_view word;
  void (*configure)(TestEntry& entry, unsigned argument);
};

// Each behaviour sets the entry up; bodies get the test's name and argument.
const Behaviour kBehaviours[] = {
    {"pass", [](TestEntry& e, unsigned) { e.body = [] { return std::optional<std::string>(); }; }},
    {"fail",
     [](TestEntry& e, unsigned) {
       e.body = []() -> std::optional<std::string> { fail_check("synthetic failure"); };
     }},
    {"print",
     [](TestEntry& e, unsigned) {
       std::string name(e.name);
       e.body = [name] {
         print_lines(name);
         return std::optional<std::string>();
       };
     }},
    {"printfail",
     [](TestEntry& e, unsigned) {
       std::string name(e.name);
       e.body = [name]() -> std::optional<std::string> {
         print_lines(name);
         fail_check("synthetic failure after printing");
       };
     }},
    {"printodd",  // bytes that JSON must escape and XML cannot hold as they are
     [](TestEntry& e, unsigned) {
       e.body = []() -> std::optional<std::string> {
         std::cout << "]]> <?x \x01\x1b[0m \xff\xfe end <![CDATA[\n";
         fail_check("synthetic failure after odd output");
       };
     }},
    {"sleep",
     [](TestEntry& e, unsigned ms) {
       e.body = [ms] {
         std::this_thread::sleep_for(std::chrono::milliseconds(ms));
         return std::optional<std::string>();
       };
     }},
    {"sleepfail",
     [](TestEntry& e, unsigned ms) {
       e.body = [ms]() -> std::optional<std::string> {
         std::this_thread::sleep_for(std::chrono::milliseconds(ms));
         fail_check("synthetic failure after sleeping");
       };
     }},
    {"throw",
     [](TestEntry& e, unsigned) {
       e.body = []() -> std::optional<std::string> { throw std::runtime_error("synthetic exception"); };
     }},
    {"throwint", [](TestEntry& e, unsigned) { e.body = []() -> std::optional<std::string> { throw 42; }; }},
    {"return", [](TestEntry& e, unsigned) { e.body = [] { return std::optional<std::string>("returned failure"); }; }},
    {"xfail",
     [](TestEntry& e, unsigned) {
       e.expected_failure = {runner::ExpectedFailure::Mode::Any, {}};
       e.body = []() -> std::optional<std::string> { fail_check("expected boom"); };
     }},
    {"xpass",
     [](TestEntry& e, unsigned) {
       e.expected_failure = {runner::ExpectedFailure::Mode::Any, {}};
       e.body = [] { return std::optional<std::string>(); };
     }},
    {"xtext",
     [](TestEntry& e, unsigned) {
       e.expected_failure = {runner::ExpectedFailure::Mode::WithText, "boom"};
       e.body = []() -> std::optional<std::string> { fail_check("a boom happened"); };
     }},
    {"xwrong",
     [](TestEntry& e, unsigned) {
       e.expected_failure = {runner::ExpectedFailure::Mode::WithText, "boom"};
       e.body = []() -> std::optional<std::string> { fail_check("a \"fizzle\" happened"); };
     }},
    {"xthrow",
     [](TestEntry& e, unsigned) {
       e.expected_failure = {runner::ExpectedFailure::Mode::WithText, "boom"};
       e.body = []() -> std::optional<std::string> { throw 42; };
     }},
    {"ignore",
     [](TestEntry& e, unsigned) {
       e.ignore = true;
       e.body = [] { return std::optional<std::string>(); };
     }},
    {"ignoremsg",
     [](TestEntry& e, unsigned) {
       e.ignore = true;
       e.ignore_message = "not today";
       e.body = [] { return std::optional<std::string>(); };
     }},
    {"terminate",
     [](TestEntry& e, unsigned) {
       std::string name(e.name);
       e.body = [name]() -> std::optional<std::string> {
         std::cout << "last words of " << name << "\n";
         std::terminate();
       };
     }},
    {"oomthread",
     [](TestEntry& e, unsigned) {
       e.body = [] {
         std::thread([] { throw std::bad_alloc(); }).join();
         return std::optional<std::string>();
       };
     }},
    {"overflow", [](TestEntry& e, unsigned) { e.body = [] { return std::optional<std::string>(std::to_string(recurse(0))); }; }},
    {"null",  // after sleeping the given milliseconds
     [](TestEntry& e, unsigned ms) {
       e.body = [ms] {
         std::this_thread::sleep_for(std::chrono::milliseconds(ms));
         *null_pointer = 1;
         return std::optional<std::string>();
       };
     }},
    {"toolnull",  // while a tool run is in flight
     [](TestEntry& e, unsigned) {
       e.body = [] {
         crash_during_tool_run();
         return std::optional<std::string>();
       };
     }},
    {"divzero",
     [](TestEntry& e, unsigned) {
       e.body = [] {
         sink = seven / zero;
         return std::optional<std::string>();
       };
     }},
    {"raise",
     [](TestEntry& e, unsigned signal) {
       e.body = [signal] {
         std::raise(static_cast<int>(signal));
         return std::optional<std::string>();
       };
     }},
    {"unit",
     [](TestEntry& e, unsigned ms) {
       e.kind = runner::TestKind::Unit;
       e.body = [ms] {
         std::this_thread::sleep_for(std::chrono::milliseconds(ms));
         return std::optional<std::string>();
       };
     }},
};

// Drawn at random with SYNTH_SEED.
const std::string_view kRandomPool[] = {"pass", "pass", "pass", "fail", "print", "printfail", "throw", "xfail", "ignore"};

std::uint64_t next_random(std::uint64_t& state) {  // splitmix64
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::optional<unsigned long long> number(std::string_view text) {
  unsigned long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string> plan_from_environment() {
  std::vector<std::string> plan;
  if (const char* text = std::getenv(synthetic::kPlan)) {
    std::string_view rest = text;
    while (!rest.empty()) {
      std::size_t comma = rest.find(',');
      plan.emplace_back(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return plan;
  }
  const char* count_text = std::getenv(synthetic::kTests);
  std::size_t count = count_text ? number(count_text).value_or(0) : 0;
  const char* seed_text = std::getenv(synthetic::kSeed);
  std::optional<std::uint64_t> seed;
  if (seed_text) seed = number(seed_text);
  for (std::size_t i = 0; i < count; ++i) {
    if (!seed) {
      plan.emplace_back("pass");
      continue;
    }
    plan.emplace_back(kRandomPool[next_random(*seed) % std::size(kRandomPool)]);
  }
  return plan;
}

// "t<i, at least five digits>_<word>", made in one piece: a table of
// 10,000 tests is built before every measured run.
std::string test_name(std::size_t i, std::string_view word) {
  char digits[24];
  const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, i).ptr - digits);
  const std::size_t zeros = length < 5 ? 5 - length : 0;
  std::string name;
  name.reserve(2 + zeros + length + word.size());
  name += 't';
  name.append(zeros, '0');
  name.append(digits, length);
  name += '_';
  name += word;
  return name;
}

const Behaviour* find_behaviour(std::string_view word) {
  for (const Behaviour& b : kBehaviours) {
    if (b.word == word) return &b;
  }
  return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  std::vector<std::string> plan = plan_from_environment();
  // Entries refer to their names, so the names are kept apart and never move.
  std::vector<std::string> names(plan.size());
  std::vector<TestEntry> tests(plan.size());
  const Behaviour* last = nullptr;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    std::string_view step = plan[i];
    std::size_t eq = step.find('=');
    std::string_view word = step.substr(0, eq);
    unsigned argument = 0;
    if (eq != std::string_view::npos) argument = static_cast<unsigned>(number(step.substr(eq + 1)).value_or(0));
    // Plans repeat their words: the last one found is tried first.
    if (last == nullptr || last->word != word) last = find_behaviour(word);
    const Behaviour* behaviour = last;
    if (behaviour == nullptr) {
      std::cerr << "synthetic_suite: unknown behaviour '" << word << "'\n";
      return 2;
    }
    names[i] = test_name(i, word);
    TestEntry& entry = tests[i];
    entry.name = names[i];
    entry.source_path = kSource;
    entry.start_line = entry.end_line = i + 1;
    entry.start_col = 1;
    entry.end_col = 1 + names[i].size();
    behaviour->configure(entry, argument);
  }
  runner::runner_entry(args, tests);
}
