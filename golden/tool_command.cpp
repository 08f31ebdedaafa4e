/*
 * Builds the commands that run the tool inside a sandbox home, either directly or through a bash
 * script. Both kinds pass through point_at_sandbox, so the tool and whatever a script starts see
 * the same home folders and tool path. The functions only fill in a Command; run_tool is the one
 * that also runs it.
 */
#include "golden/tool_command.hpp"

#include <algorithm>

#include "golden/fixture_paths.hpp"
#include "golden/settings.hpp"
#include "platform/files/os_string.hpp"
#include "text/utf8.hpp"

namespace golden {
namespace {

// HOME, USERPROFILE, KVO_HOME, JUX and LIVE, in this order.
void point_at_sandbox(platform::Command& command, const SandboxHome& home, const std::filesystem::path& tool) {
  const std::filesystem::path& dir = home.dir();
  std::string slashed_tool = slashed(tool);
  command.env = {
      {"HOME", platform::os_string(dir)},
      {"USERPROFILE", platform::os_string(dir)},
      {"KVO_HOME", platform::os_string(dir / ".kvo")},
      {"JUX", slashed_tool},
      {"LIVE", slashed_tool + " live"},
  };
}

// Paths of ordinary characters stand as they are; anything else is quoted,
// so a space or a shell character in the project's path cannot change what
// the script runs.
std::string shell_word(std::string_view word) {
  auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._-+:@%,=").find(c) != std::string_view::npos;
  };
  // An empty word fails this test on purpose: it has to become '' or the shell would drop it.
  if (!word.empty() && std::all_of(word.begin(), word.end(), plain)) return std::string(word);
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: a'b becomes 'a'\''b'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

platform::Command tool_command(const SandboxHome& home) {
  std::filesystem::path tool = tool_path();
  platform::Command command{.program = platform::os_string(tool), .timeout = settings().tool_timeout};
  point_at_sandbox(command, home, tool);
  return command;
}

platform::Command pipeline_command(const SandboxHome& home, std::string script) {
  platform::Command command{.program = "bash",
                            .search_path = true,
                            .args = {"-c", std::move(script)},
                            .timeout = settings().tool_timeout};
  // The same path that tool_script puts into the script, so JUX and the script's own text name one
  // tool.
  point_at_sandbox(command, home, default_tool_path());
  return command;
}

std::string tool_script(std::string_view pattern) {
  std::string script(pattern);
  // The pattern must contain "{}": without it, replace throws std::out_of_range. Only the first
  // occurrence is replaced.
  std::size_t at = script.find("{}");
  script.replace(at, 2, shell_word(slashed(default_tool_path())));
  return script;
}

platform::Result<platform::CapturedRun> run_tool(const SandboxHome& home, std::vector<std::string> args) {
  platform::Command command = tool_command(home);
  command.args = std::move(args);
  return platform::run_captured(command);
}

std::int32_t exit_code(const platform::CapturedRun& run) { return run.status.code.value_or(-1); }

std::string stderr_text(const platform::CapturedRun& run) { return text::decode_lossy(run.stderr_bytes); }

}  // namespace golden
