#pragma once
// An environment setting, declared once as data: its name, what it takes,
// what it does, who reads it and how its value is parsed. The runner and
// each suite declare theirs; a run reads all of them when it starts (see
// env_snapshot.hpp), and the README's table of settings lists exactly these.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "runner/core/runner_stop.hpp"

namespace runner {

// A setting's value as the environment held it, none when unset. Not
// necessarily UTF-8: each parser decides what to make of other bytes.
using EnvValue = std::optional<std::string>;

// What is known of a setting apart from its parser. Views of literals, or of
// the description of the suite that declared it, which outlives the run.
struct SettingInfo {
  std::string_view name;
  // What it takes, one short phrase of plain text: a parser that refuses a
  // value says "<name> should be <values>, but is `<value>`".
  std::string_view values;
  std::string_view effect;  // one line
  std::string_view owner;   // what reads it: the runner, a library, the suite
};

// A value, or the stop that a bad one causes.
template <class T>
using Stoppable = base::Result<T, RunnerStop>;

// A declared setting whose parser gives `Parsed`: a plain value for a
// setting that takes anything, a Stoppable for one that may refuse.
template <class Parsed>
struct EnvSetting {
  SettingInfo about;
  Parsed (*parse)(const SettingInfo& setting, const EnvValue& value);
};

}  // namespace runner
