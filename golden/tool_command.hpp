#pragma once
// The two ways a scenario starts the tool, and what it reads from a run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "golden/sandbox_home.hpp"
#include "platform/process/process.hpp"

namespace golden {

// The tool path with no arguments yet, and the environment that points the
// tool's home and state root into the sandbox. Both commands carry the time
// limit of JUX_TOOL_TIMEOUT, if any.
platform::Command tool_command(const SandboxHome& home);
// `bash -c script` with the same environment, formed from the default tool path.
platform::Command pipeline_command(const SandboxHome& home, std::string script);
// `pattern` with its "{}" replaced by the default tool path as a shell word.
std::string tool_script(std::string_view pattern);

// The tool command with `args`, run to completion.
platform::Result<platform::CapturedRun> run_tool(const SandboxHome& home, std::vector<std::string> args);

// The exit code, or -1 when the process ended without one.
std::int32_t exit_code(const platform::CapturedRun& run);
// Standard error as UTF-8 text, U+FFFD for each invalid sequence.
std::string stderr_text(const platform::CapturedRun& run);

}  // namespace golden
