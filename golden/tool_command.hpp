#pragma once
// The two ways a scenario starts the tool, and what it reads from a run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "golden/golden_run.hpp"
#include "golden/sandbox_home.hpp"
#include "platform/process/process.hpp"
#include "text/lossy_text.hpp"

namespace golden {

// The run's tool with no arguments yet, in the environment the suite gives
// a tool in `home`. Both commands carry the run's tool time limit, if any.
platform::Command tool_command(const GoldenRun& run, const SandboxHome& home);
// `bash -c script TOOL`: the run's tool is the script's "$0", so that no
// character of its path is read as shell syntax. The environment is formed
// from the suite's default tool, which is what the tool is told it is.
platform::Command pipeline_command(const GoldenRun& run, const SandboxHome& home, std::string script);
// `pattern` with its "{}" replaced by "$0", the tool that pipeline_command names.
std::string tool_script(std::string_view pattern);

// The tool command with `args`, run to completion.
platform::Result<platform::CapturedRun> run_tool(const GoldenRun& run, const SandboxHome& home,
                                                 std::vector<std::string> args);

// The exit code, or -1 when the process ended without one.
std::int32_t exit_code(const platform::CapturedRun& run);
// Standard error as UTF-8 text, U+FFFD for each invalid sequence: read in
// place unless it needs converting.
text::LossyText stderr_text(const platform::CapturedRun& run);

}  // namespace golden
