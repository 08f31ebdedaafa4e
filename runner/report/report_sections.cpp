#include "runner/report/report_sections.hpp"

#include <algorithm>
#include <utility>

#include "base/try.hpp"
#include "runner/report/summary.hpp"
#include "runner/report/write_text.hpp"
#include "text/utf8.hpp"

namespace runner {

platform::Status write_section(Terminal& terminal, std::string_view heading, const std::vector<TalliedTest>& tests) {
  const std::string title = "\n" + std::string(heading) + ":\n";
  JUX_TRY(write_plain(terminal, title));

  // Each output goes out as it is held (a copy only to mend invalid UTF-8):
  // a failure's output can be most of the memory the run has.
  bool first = true;
  auto write_block = [&](const std::string& header, const std::string& captured) -> platform::Status {
    if (std::exchange(first, false)) JUX_TRY(write_plain(terminal, "\n"));
    JUX_TRY(terminal.write(header));
    if (text::is_valid_utf8(captured)) {
      JUX_TRY(terminal.write(captured));
    } else {
      JUX_TRY(terminal.write(text::decode_lossy(captured)));
    }
    return write_plain(terminal, "\n");
  };
  for (const auto& test : tests) {
    if (test.earlier_tries.empty()) {
      if (test.captured.empty()) continue;
      JUX_TRY(write_block("---- " + std::string(test.entry.name) + " stdout ----\n", test.captured));
      continue;
    }
    // Tried more than once: every try's output under its number.
    const std::string of = " of " + std::to_string(test.earlier_tries.size() + 1) + ") ----\n";
    for (std::size_t i = 0; i <= test.earlier_tries.size(); ++i) {
      const std::string& captured = i < test.earlier_tries.size() ? test.earlier_tries[i] : test.captured;
      JUX_TRY(write_block("---- " + std::string(test.entry.name) + " stdout (try " + std::to_string(i + 1) + of,
                          captured));
    }
  }

  JUX_TRY(write_plain(terminal, title));
  std::vector<std::string_view> names;
  names.reserve(tests.size());
  for (const auto& test : tests) names.push_back(test.entry.name);
  std::sort(names.begin(), names.end());
  std::string list;
  for (std::string_view name : names) list += "    " + std::string(name) + "\n";
  return write_plain(terminal, list);
}

platform::Status write_closing(Terminal& terminal, bool colour, const RunTally& tally) {
  if (tally.show_output) JUX_TRY(write_section(terminal, "successes", tally.successes));
  if (tally.failed != 0) {
    if (!tally.failures.empty()) JUX_TRY(write_section(terminal, "failures", tally.failures));
    if (!tally.time_failures.empty()) {
      JUX_TRY(write_section(terminal, "failures (time limit exceeded)", tally.time_failures));
    }
  }
  return write_summary(terminal, colour, tally);
}

}  // namespace runner
