#pragma once
// One argument list through the argument split and through the whole option
// parser, the two held against each other: shared by the parser's random
// test and its fuzz target.

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runner/cli/arg_split.hpp"
#include "runner/cli/env_settings.hpp"
#include "runner/cli/parse_options.hpp"

namespace option_parse_check {

// How every message of the parser about its arguments starts.
inline constexpr const char* kKnownStarts[] = {
    "Unrecognized option: '", "Option '", "Argument to option '", "the option `Z` is accepted only",
    "Unrecognized option to `Z`", "the \"", "argument for --shuffle-seed must be a number (error: ",
    "the options --include-ignored and --ignored are mutually exclusive",
    "argument for --test-threads must be a number > 0 (error: ", "argument for --test-threads must not be 0",
    "argument for --color must be auto, always, or never (was ",
    "argument for --format must be pretty, terse, json or junit (was ",
};

inline bool known(const std::string& message) {
  for (const char* start : kKnownStarts)
    if (message.starts_with(start)) return true;
  return false;
}

// The runner's settings with none set but the unstable-features switch,
// when `unstable`: no setting can stop the parse then.
inline runner::EnvSnapshot settings(bool unstable) {
  std::map<std::string, std::string> values;
  if (unstable) values.emplace(runner::env_settings::kUnstable.about.name, "");
  return runner::EnvSnapshot(runner::env_settings::kRunnerSettings, values);
}

// What is wrong with the parse of `args` (the program's name first): nothing
// when the parser gives a record that holds what the split found, or one of
// its known messages, the split's own where the split failed. A list that
// asks for help is not parsed, as help writes its whole text.
inline std::optional<std::string> problem(const std::vector<std::string>& args, const runner::EnvSnapshot& env) {
  const auto split = runner::split_args(args, runner::parse_table());
  if (split.ok() && split.value().given(runner::Opt::Help)) return std::nullopt;
  const auto outcome = runner::parse_run_options(args, env);
  if (std::holds_alternative<runner::RunnerStop>(outcome)) return "the parser stopped the run";
  if (std::holds_alternative<runner::HelpShown>(outcome)) return "the parser showed help";
  if (const auto* error = std::get_if<runner::ParseError>(&outcome)) {
    if (!known(error->message)) return "an unknown message: " + error->message;
    if (!split.ok() && error->message != split.error())
      return "the parser said " + error->message + ", the split " + split.error();
    return std::nullopt;
  }
  if (!split.ok()) return "a record where the split said " + split.error();
  const auto& options = std::get<runner::RunOptions>(outcome);
  if (options.filters != split.value().free) return "filters other than the split's free arguments";
  if (options.thread_count && *options.thread_count == 0) return "a thread count of 0";
  return std::nullopt;
}

}  // namespace option_parse_check
