#include "golden/tool_command.hpp"

#include <algorithm>

#include "golden/slashed_path.hpp"
#include "platform/files/os_string.hpp"
#include "text/utf8.hpp"

namespace golden {
namespace {

// Paths of ordinary characters stand as they are; anything else is quoted,
// so a space or a shell character in the project's path cannot change what
// the script runs.
std::string shell_word(std::string_view word) {
  auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._-+:@%,=").find(c) != std::string_view::npos;
  };
  if (!word.empty() && std::all_of(word.begin(), word.end(), plain)) return std::string(word);
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

platform::Command tool_command(const GoldenRun& run, const SandboxHome& home) {
  return {.program = platform::os_string(run.tool()),
          .env = run.suite().tool_environment(home.dir(), run.tool()),
          .timeout = run.settings().tool_timeout};
}

platform::Command pipeline_command(const GoldenRun& run, const SandboxHome& home, std::string script) {
  return {.program = "bash",
          .search_path = true,
          .args = {"-c", std::move(script)},
          .env = run.suite().tool_environment(home.dir(), run.suite().default_tool),
          .timeout = run.settings().tool_timeout};
}

std::string tool_script(const GoldenRun& run, std::string_view pattern) {
  std::string script(pattern);
  std::size_t at = script.find("{}");
  script.replace(at, 2, shell_word(slashed(run.suite().default_tool)));
  return script;
}

platform::Result<platform::CapturedRun> run_tool(const GoldenRun& run, const SandboxHome& home,
                                                 std::vector<std::string> args) {
  platform::Command command = tool_command(run, home);
  command.args = std::move(args);
  return platform::run_captured(command);
}

std::int32_t exit_code(const platform::CapturedRun& run) { return run.status.code.value_or(-1); }

std::string stderr_text(const platform::CapturedRun& run) { return text::decode_lossy(run.stderr_bytes); }

}  // namespace golden
