#pragma once
// Finding a suite's scenario files: every <case>.toml in its golden folder,
// <case> made of a-z, 0-9 and '_'. Each is a test of the suite; its span is
// the whole file. Finding them reads each file once (for its last line, and
// whether it is marked ignored) but parses none that does not mention
// `ignore`.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "golden/suite_description.hpp"

namespace golden {

struct ScenarioFile {
  std::string golden_case;        // "stop_twice"
  std::string test_name;          // the suite's prefix and the case
  std::filesystem::path path;     // in the golden folder
  std::string source_path;        // relative to the root, with the platform's separator
  std::size_t last_line = 1;      // where its last line stands
  std::size_t end_col = 1;        // just after that line's last byte
  std::optional<std::string> ignore;  // the reason, when it is marked ignored
};

// In name order. An error is a whole line's message: "scenario file
// <path>: <why>".
base::Result<std::vector<ScenarioFile>, std::string> discover_scenarios(const SuiteDescription& suite);

// Whether `golden_case` may name a scenario file.
bool valid_scenario_name(std::string_view golden_case);

}  // namespace golden
