#pragma once
// The command line of a run, parsed once into its options.

#include <span>
#include <string>
#include <variant>

#include "runner/core/env_snapshot.hpp"
#include "runner/core/options.hpp"
#include "runner/core/runner_stop.hpp"

namespace runner {

struct HelpShown {};
struct ParseError {
  std::string message;  // without the "error: " prefix
};
// A bad setting read while parsing stops the runner instead of failing the
// parse.
using ParseOutcome = std::variant<RunOptions, HelpShown, ParseError, RunnerStop>;

// Parses the argument list (program name first), with the runner's settings
// in `env` parsed at the steps that need them. Writes the help text when
// asked for it, and the --logfile warning; nothing else.
ParseOutcome parse_run_options(std::span<const std::string> args, const EnvSnapshot& env);

}  // namespace runner
