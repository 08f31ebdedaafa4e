/*
 * Builds the lines that announce a run, a test and a slow test. They are kept free of colour codes
 * and of any writer's state, so a caller decides when and where the text goes.
 */
#include "runner/report/report_lines.hpp"

#include "runner/core/events.hpp"
#include "runner/report/write_text.hpp"

namespace runner {

std::string running_line(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) {
  // A count of 1 gives "running 1 test"; 0 and 2 take the plural.
  std::string line = "\nrunning " + std::to_string(test_count) + (test_count == 1 ? " test" : " tests");
  if (shuffle_seed) line += " (shuffle seed: " + std::to_string(*shuffle_seed) + ")";
  return line + "\n";
}

namespace {
std::string_view mode_of(const TestEntry& entry) {
  // The first match wins: an ignored test shows no mode even if it should fail, and an expected
  // failure hides the compile modes.
  if (entry.ignore) return {};
  if (entry.expected_failure.mode != ExpectedFailure::Mode::None) return "should fail";
  if (entry.compile_fail) return "compile fail";
  if (entry.no_run) return "compile";
  return {};
}
}  // namespace

std::string_view name_part(const TestEntry& entry, std::string& out) {
  std::string_view mode = mode_of(entry);
  // Assignment drops the previous name but can reuse the string's memory. The returned view points
  // into `out`, so it ends with the next change to that string.
  out = "test ";
  out += entry.name;
  if (!mode.empty()) {
    out += " - ";
    out += mode;
  }
  out += " ... ";
  return out;
}

platform::Status write_slow_test(Terminal& terminal, const TestEntry& entry) {
  // The limit is taken from the constant, so the text follows it when it changes.
  return write_plain(terminal, "test " + std::string(entry.name) + " has been running for over " +
                                   std::to_string(kSlowTestAfter.count()) + " seconds\n");
}

}  // namespace runner
