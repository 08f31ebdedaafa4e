#pragma once
// The runner's options as data: the help text is built from the shown
// definitions, the parser reads the whole table.

#include <cstddef>
#include <span>
#include <string_view>

namespace runner {

struct OptionDef {
  enum class Arg { None, Required };
  enum class Occurs { Once, Many };

  std::string_view short_name;  // empty or one character
  std::string_view long_name;   // empty or two characters or more
  std::string_view hint;        // placeholder after an option that takes a value
  Arg arg = Arg::None;
  Occurs occurs = Occurs::Once;
  std::string_view description;  // lines separated by '\n'

  // The long name if there is one, else the short name.
  std::string_view main_name() const { return long_name.empty() ? short_name : long_name; }
};

// Positions in the table, in table order.
enum class Opt : std::size_t {
  IncludeIgnored, Ignored, ForceRunInProcess, ExcludeShouldPanic, Test, Bench, List, FailFast, Help,
  Logfile, NoCapture, TestThreads, Skip, Quiet, Exact, Color, Format, ShowOutput, Unstable, ReportTime,
  EnsureTime, Shuffle, ShuffleSeed,
  NoCaptureDeprecated,  // accepted, never shown
};

// Every definition the parser accepts.
std::span<const OptionDef> parse_table();
// The definitions the help text shows: all but the deprecated spelling.
std::span<const OptionDef> help_table();

}  // namespace runner
