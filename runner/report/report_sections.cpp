#include "runner/report/report_sections.hpp"

#include <algorithm>
#include <utility>

#include "base/try.hpp"
#include "runner/report/summary.hpp"
#include "runner/report/write_text.hpp"
#include "text/utf8.hpp"

namespace runner {

namespace {

// A highlighted blank shows as a middle dot, so that a change in white
// space can be seen.
constexpr std::string_view kShownBlank = "\u00B7";

// Captured bytes as the report shows them: as held (a copy only to mend
// invalid UTF-8), since a failure's output can be most of the memory the
// run has.
platform::Status write_bytes(Terminal& terminal, std::string_view bytes) {
  if (text::is_valid_utf8(bytes)) return terminal.write(bytes);
  return terminal.write(text::decode_lossy(bytes));
}

// With colour, the marked stretches (the changed characters of a diff) are
// highlighted in place.
platform::Status write_output(Terminal& terminal, bool colour, const TalliedOutput& output) {
  const std::string_view text = output.text;
  std::size_t at = 0;
  if (colour) {
    for (const TextMark& mark : output.marks) {
      if (mark.offset < at || mark.length > text.size() - mark.offset) continue;
      JUX_TRY(write_bytes(terminal, text.substr(at, mark.offset - at)));
      std::string marked = text::decode_lossy(text.substr(mark.offset, mark.length));
      for (std::size_t blank = marked.find(' '); blank != std::string::npos; blank = marked.find(' ', blank)) {
        marked.replace(blank, 1, kShownBlank);
      }
      JUX_TRY(put_coloured(terminal, true, mark.added ? Green : Red, marked));
      at = mark.offset + mark.length;
    }
  }
  return write_bytes(terminal, text.substr(at));
}

}  // namespace

platform::Status write_section(Terminal& terminal, bool colour, std::string_view heading,
                               const std::vector<TalliedTest>& tests) {
  const std::string title = "\n" + std::string(heading) + ":\n";
  JUX_TRY(write_plain(terminal, title));

  bool first = true;
  auto write_block = [&](const std::string& header, const TalliedOutput& captured) -> platform::Status {
    if (std::exchange(first, false)) JUX_TRY(write_plain(terminal, "\n"));
    JUX_TRY(terminal.write(header));
    JUX_TRY(write_output(terminal, colour, captured));
    return write_plain(terminal, "\n");
  };
  for (const auto& test : tests) {
    if (test.earlier_tries.empty()) {
      if (test.captured.text.empty()) continue;
      JUX_TRY(write_block("---- " + std::string(test.entry.name) + " stdout ----\n", test.captured));
      continue;
    }
    // Tried more than once: every try's output under its number.
    const std::string of = " of " + std::to_string(test.earlier_tries.size() + 1) + ") ----\n";
    for (std::size_t i = 0; i <= test.earlier_tries.size(); ++i) {
      const TalliedOutput& captured = i < test.earlier_tries.size() ? test.earlier_tries[i] : test.captured;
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
  if (tally.show_output) JUX_TRY(write_section(terminal, colour, "successes", tally.successes));
  if (tally.failed != 0) {
    if (!tally.failures.empty()) JUX_TRY(write_section(terminal, colour, "failures", tally.failures));
    if (!tally.time_failures.empty()) {
      JUX_TRY(write_section(terminal, colour, "failures (time limit exceeded)", tally.time_failures));
    }
  }
  return write_summary(terminal, colour, tally);
}

}  // namespace runner
