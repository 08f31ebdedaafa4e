#pragma once
// A scenario file: a golden test written as data. A TOML document of
// `[[run]]` tables, each one start of the tool in the scenario's sandbox
// home, with what is held against golden files; read anew by each run of
// its test.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"

namespace golden {

// A place in the file, counted from 1.
struct FilePoint {
  std::uint32_t line = 1;
  std::uint32_t column = 1;
};

struct ScenarioRun {
  FilePoint header;        // its [[run]]
  std::string id;          // in its golden files' names: its 1-based position unless given
  std::vector<std::string> args;
  std::string input;       // written to the tool's standard input, then closed
  std::vector<std::pair<std::string, std::string>> env;  // set after the suite's own variables
  bool exit_code = true;   // held against <name>.<id>.exitcode
  bool stdout_ = true;     // <name>.<id>.stdout
  bool stderr_ = true;     // <name>.<id>.stderr
  std::vector<std::string> stderr_contains;  // markers
  bool binary = false;     // outputs compared byte for byte
};

struct Scenario {
  std::vector<ScenarioRun> runs;
  std::optional<std::string> ignore;  // the reason
  bool home = false;                  // the home's tree against <name>.home/
  FilePoint home_at;                  // where `home` is set
};

// What is wrong with a scenario file, and where.
struct ScenarioError {
  FilePoint at;
  std::string what;
};

base::Result<Scenario, ScenarioError> read_scenario(std::string_view text);

// The reason of a scenario marked ignored, when it parses and is marked.
std::optional<std::string> ignore_reason(std::string_view text);

}  // namespace golden
