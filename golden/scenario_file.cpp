/*
 * Parses a scenario's TOML text into runs and settings, refusing a key it does not know with the
 * place where it stands. read_scenario parses, walks the top-level keys and hands each run table
 * to read_run, which looks its keys up in the list from run_keys; the entry found there checks the
 * value's type and fills the ScenarioRun. Errors travel up as ScenarioError values, the first one
 * ending the read. ignore_reason shares only the parse step, so it answers even for a scenario
 * whose runs are invalid.
 */
#include "golden/scenario_file.hpp"

#include <algorithm>
#include <array>
#include <functional>

// Must stand before the include: it makes toml::parse return a result that holds either the table
// or the error, which parse below tests, instead of throwing.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace golden {
namespace {

using Failed = base::Failed<ScenarioError>;

// A node without a known source position has line and column 0; raising them to 1 keeps
// FilePoint's counting from 1.
FilePoint point(const toml::source_region& region) {
  return {std::max<std::uint32_t>(region.begin.line, 1), std::max<std::uint32_t>(region.begin.column, 1)};
}

Failed wrong(const toml::node& node, std::string what) { return Failed{{point(node.source()), std::move(what)}}; }

bool is_word(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// An empty list passes; a caller that needs an element checks for itself, as args does. One item
// of another type refuses the whole list, with the error placed at that item.
base::Result<std::vector<std::string>, ScenarioError> strings(const toml::node& node, std::string_view key) {
  const std::string what = "'" + std::string(key) + "' must be a list of strings";
  const toml::array* array = node.as_array();
  if (array == nullptr) return wrong(node, what);
  std::vector<std::string> out;
  for (const toml::node& item : *array) {
    const auto* text = item.as_string();
    if (text == nullptr) return wrong(item, what);
    out.push_back(text->get());
  }
  return out;
}

base::Result<bool, ScenarioError> flag(const toml::node& node, std::string_view key) {
  const auto* value = node.as_boolean();
  if (value == nullptr) return wrong(node, "'" + std::string(key) + "' must be true or false");
  return value->get();
}

constexpr std::string_view kCompareWhat = "'compare' must be a list of \"exitcode\", \"stdout\" and \"stderr\"";

// One key of a run and what it sets.
struct RunKey {
  std::string_view name;
  std::function<base::Result<void, ScenarioError>(const toml::node&, ScenarioRun&)> read;
};

// Built at the first call and shared from then on. A key added here is accepted by read_run
// without further change.
const std::vector<RunKey>& run_keys() {
  static const std::vector<RunKey> keys = {
      {"args",
       [](const toml::node& node, ScenarioRun& run) -> base::Result<void, ScenarioError> {
         auto args = strings(node, "args");
         if (!args) return Failed{args.error()};
         if (args.value().empty()) return wrong(node, "'args' must not be empty");
         run.args = std::move(args).value();
         return {};
       }},
      {"stdin",
       [](const toml::node& node, ScenarioRun& run) -> base::Result<void, ScenarioError> {
         const auto* text = node.as_string();
         if (text == nullptr) return wrong(node, "'stdin' must be a string");
         run.input = text->get();
         return {};
       }},
      {"env",
       [](const toml::node& node, ScenarioRun& run) -> base::Result<void, ScenarioError> {
         const toml::table* table = node.as_table();
         if (table == nullptr) return wrong(node, "'env' must be a table of strings");
         for (auto&& [name, value] : *table) {
           const auto* text = value.as_string();
           if (text == nullptr) return wrong(value, "'env' must be a table of strings");
           // A variable is passed as name=value, so a name holding = could not be told from its
           // value. The error points at the name, not at the value.
           if (name.str().empty() || name.str().find('=') != std::string_view::npos) {
             return Failed{{point(name.source()), "'" + std::string(name.str()) + "' is not a variable name"}};
           }
           run.env.emplace_back(name.str(), text->get());
         }
         return {};
       }},
      {"id",
       [](const toml::node& node, ScenarioRun& run) -> base::Result<void, ScenarioError> {
         const auto* text = node.as_string();
         // The id becomes part of golden file names, hence no dots, slashes or spaces; is_word
         // also refuses an empty one.
         if (text == nullptr || !is_word(text->get())) {
           return wrong(node, "'id' must be a word of letters, digits, '_' and '-'");
         }
         run.id = text->get();
         return {};
       }},
      {"compare",
       [](const toml::node& node, ScenarioRun& run) -> base::Result<void, ScenarioError> {
         const toml::array* array = node.as_array();
         if (array == nullptr) return wrong(node, std::string(kCompareWhat));
         // The defaults are all true, so they are cleared before the listed ones are set:
         // ["stdout"] leaves only standard output compared, and an empty list none of the three.
         run.exit_code = run.stdout_ = run.stderr_ = false;
         const std::array<std::pair<std::string_view, bool ScenarioRun::*>, 3> results = {
             {{"exitcode", &ScenarioRun::exit_code}, {"stdout", &ScenarioRun::stdout_}, {"stderr", &ScenarioRun::stderr_}}};
         for (const toml::node& item : *array) {
           const auto* text = item.as_string();
           // An item that is no string matches no entry and so gets the same error as an unknown
           // word.
           const auto known = std::find_if(results.begin(), results.end(),
                                           [&](const auto& r) { return text != nullptr && r.first == text->get(); });
           if (known == results.end()) return wrong(item, std::string(kCompareWhat));
           run.*(known->second) = true;
         }
         return {};
       }},
      {"stderr_contains",
       [](const toml::node& node, ScenarioRun& run) -> base::Result<void, ScenarioError> {
         auto markers = strings(node, "stderr_contains");
         if (!markers) return Failed{markers.error()};
         run.stderr_contains = std::move(markers).value();
         return {};
       }},
      {"binary",
       [](const toml::node& node, ScenarioRun& run) -> base::Result<void, ScenarioError> {
         auto binary = flag(node, "binary");
         if (!binary) return Failed{binary.error()};
         run.binary = binary.value();
         return {};
       }},
  };
  return keys;
}

base::Result<ScenarioRun, ScenarioError> read_run(const toml::node& node, std::size_t position) {
  const toml::table* table = node.as_table();
  if (table == nullptr) return wrong(node, "'run' must be written as [[run]] tables");
  ScenarioRun run;
  run.header = {point(node.source()).line, 1};
  run.id = std::to_string(position);
  bool has_args = false;
  // toml++ keeps a table's keys sorted, so with several wrong keys the first by name is reported,
  // not the first in the file.
  for (auto&& [name, value] : *table) {
    const std::string_view word = name.str();
    const auto key = std::find_if(run_keys().begin(), run_keys().end(), [&](const RunKey& k) { return k.name == word; });
    if (key == run_keys().end()) {
      return Failed{{point(name.source()), "unknown key '" + std::string(name.str()) + "' in [[run]]"}};
    }
    if (auto read = key->read(value, run); !read) return Failed{read.error()};
    has_args = has_args || key->name == "args";
  }
  if (!has_args) return Failed{{run.header, "[[run]] needs 'args', the tool's arguments"}};
  return run;
}

base::Result<toml::table, ScenarioError> parse(std::string_view text) {
  toml::parse_result parsed = toml::parse(text);
  if (!parsed) return Failed{{point(parsed.error().source()), std::string(parsed.error().description())}};
  return std::move(parsed).table();
}

}  // namespace

base::Result<Scenario, ScenarioError> read_scenario(std::string_view text) {
  auto parsed = parse(text);
  if (!parsed) return Failed{parsed.error()};
  const toml::table& top = parsed.value();
  Scenario scenario;
  for (auto&& [name, value] : top) {
    if (name.str() == "run") {
      const toml::array* runs = value.as_array();
      if (runs == nullptr) return wrong(value, "'run' must be written as [[run]] tables");
      for (const toml::node& node : *runs) {
        // The size plus one is this run's position, since an earlier run was either pushed or
        // ended the read.
        auto run = read_run(node, scenario.runs.size() + 1);
        if (!run) return Failed{run.error()};
        scenario.runs.push_back(std::move(run).value());
      }
    } else if (name.str() == "ignore") {
      const auto* reason = value.as_string();
      if (reason == nullptr) return wrong(value, "'ignore' must be a string: the reason");
      scenario.ignore = reason->get();
    } else if (name.str() == "home") {
      auto home = flag(value, "home");
      if (!home) return Failed{home.error()};
      scenario.home = home.value();
      scenario.home_at = point(name.source());
    } else {
      return Failed{{point(name.source()), "unknown key '" + std::string(name.str()) + "'"}};
    }
  }
  // An empty file and run = [] both end here; there is no node to point at, so the error stands at
  // 1:1.
  if (scenario.runs.empty()) return Failed{{{1, 1}, "a scenario needs at least one [[run]]"}};
  // Ids must differ because they name the golden files. Default ids take part: a first run with id
  // "2" collides with a second run that gives none, and the later run is reported.
  for (std::size_t i = 0; i < scenario.runs.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (scenario.runs[j].id == scenario.runs[i].id) {
        return Failed{{scenario.runs[i].header, "run id '" + scenario.runs[i].id + "' is used twice"}};
      }
    }
  }
  return scenario;
}

std::optional<std::string> ignore_reason(std::string_view text) {
  auto parsed = parse(text);
  // A file that does not parse counts as not ignored, which leaves its error for read_scenario to
  // report.
  if (!parsed) return std::nullopt;
  const auto* reason = parsed.value()["ignore"].as_string();
  if (reason == nullptr) return std::nullopt;
  return reason->get();
}

}  // namespace golden
