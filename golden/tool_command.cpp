/*
 * Builds the commands that start the tool, directly or through bash, and reads the exit code and
 * error text of a finished run. Both commands keep a pointer to the home's folder, so the home
 * must outlive them.
 */
#include "golden/tool_command.hpp"

#include "platform/files/os_string.hpp"

namespace golden {

platform::Command tool_command(const GoldenRun& run, const SandboxHome& home) {
  return {.program = platform::os_string(run.tool()),
          .env = run.suite().tool_environment(home.dir(), run.tool()),
          .timeout = run.settings().tool_timeout,
          .workspace = &home.folder()};
}

platform::Command pipeline_command(const GoldenRun& run, const SandboxHome& home, std::string script) {
  // bash is looked up on the search path, and the argument after the script becomes its "$0".
  return {.program = "bash",
          .search_path = true,
          .args = {"-c", std::move(script), platform::os_string(run.tool())},
          .env = run.suite().tool_environment(home.dir(), run.suite().default_tool),
          .timeout = run.settings().tool_timeout,
          .workspace = &home.folder()};
}

std::string tool_script(std::string_view pattern) {
  std::string script(pattern);
  // The pattern must contain "{}": without it find gives npos and replace throws
  // std::out_of_range. Only the first is replaced, so `{} list` becomes `"$0" list`, quoted
  // against spaces in the path.
  script.replace(script.find("{}"), 2, R"("$0")");
  return script;
}

platform::Result<platform::CapturedRun> run_tool(const GoldenRun& run, const SandboxHome& home,
                                                 std::vector<std::string> args) {
  platform::Command command = tool_command(run, home);
  command.args = std::move(args);
  return platform::run_captured(command);
}

std::int32_t exit_code(const platform::CapturedRun& run) { return run.status.code.value_or(-1); }

text::LossyText stderr_text(const platform::CapturedRun& run) { return text::LossyText(run.stderr_bytes.view()); }

}  // namespace golden
