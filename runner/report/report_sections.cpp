#include "runner/report/report_sections.hpp"

#include <algorithm>
#include <cstdint>

#include "runner/report/summary.hpp"
#include "text/utf8.hpp"

namespace runner {

platform::Status write_plain(Terminal& terminal, std::string_view text) {
  if (auto status = terminal.write(text); !status) return status;
  return terminal.flush();
}

platform::Status write_coloured(Terminal& terminal, bool colour, unsigned colour_code, std::string_view text) {
  if (auto status = put_coloured(terminal, colour, colour_code, text); !status) return status;
  return terminal.flush();
}

platform::Status put_coloured(Terminal& terminal, bool colour, unsigned colour_code, std::string_view text) {
  if (!colour) return terminal.write(text);
  if (auto status = terminal.set_foreground(colour_code); !status) return status;
  if (auto status = terminal.write(text); !status) return status;
  return terminal.reset_colours();
}

std::string seconds_text_fixed(std::chrono::nanoseconds duration, int decimals) {
  std::uint64_t unit = 1'000'000'000;
  for (int i = 0; i < decimals; ++i) unit /= 10;
  const std::uint64_t ns = duration.count() < 0 ? 0 : static_cast<std::uint64_t>(duration.count());
  const std::uint64_t scaled = (ns + unit / 2) / unit;  // to the nearest
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  std::string fraction = std::to_string(scaled % scale);
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  return std::to_string(scaled / scale) + (decimals > 0 ? "." + fraction : "");
}

std::string running_line(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) {
  std::string line = "\nrunning " + std::to_string(test_count) + (test_count == 1 ? " test" : " tests");
  if (shuffle_seed) line += " (shuffle seed: " + std::to_string(*shuffle_seed) + ")";
  return line + "\n";
}

namespace {
std::string_view mode_of(const TestEntry& entry) {
  if (entry.ignore) return {};
  if (entry.expected_failure.mode != ExpectedFailure::Mode::None) return "should fail";
  if (entry.compile_fail) return "compile fail";
  if (entry.no_run) return "compile";
  return {};
}
}  // namespace

std::string_view name_part(const TestEntry& entry, std::string& out) {
  std::string_view mode = mode_of(entry);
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
  return write_plain(terminal, "test " + std::string(entry.name) + " has been running for over " +
                                   std::to_string(kSlowTestAfter.count()) + " seconds\n");
}

platform::Status write_section(Terminal& terminal, std::string_view heading,
                               const std::vector<std::pair<TestEntry, std::string>>& tests) {
  const std::string title = "\n" + std::string(heading) + ":\n";
  if (auto status = write_plain(terminal, title); !status) return status;

  std::string blocks;
  for (const auto& [entry, captured] : tests) {
    if (captured.empty()) continue;
    blocks += "---- " + std::string(entry.name) + " stdout ----\n" + text::decode_lossy(captured) + "\n";
  }
  if (!blocks.empty()) {
    if (auto status = write_plain(terminal, "\n"); !status) return status;
    if (auto status = write_plain(terminal, blocks); !status) return status;
  }

  if (auto status = write_plain(terminal, title); !status) return status;
  std::vector<std::string_view> names;
  names.reserve(tests.size());
  for (const auto& test : tests) names.push_back(test.first.name);
  std::sort(names.begin(), names.end());
  std::string list;
  for (std::string_view name : names) list += "    " + std::string(name) + "\n";
  return write_plain(terminal, list);
}

platform::Status write_closing(Terminal& terminal, bool colour, const RunTally& tally) {
  if (tally.show_output) {
    if (auto status = write_section(terminal, "successes", tally.successes); !status) return status;
  }
  if (tally.failed != 0) {
    if (!tally.failures.empty()) {
      if (auto status = write_section(terminal, "failures", tally.failures); !status) return status;
    }
    if (!tally.time_failures.empty()) {
      if (auto status = write_section(terminal, "failures (time limit exceeded)", tally.time_failures); !status) {
        return status;
      }
    }
  }
  return write_summary(terminal, colour, tally);
}

}  // namespace runner
