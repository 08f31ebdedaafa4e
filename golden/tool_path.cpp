/*
 * Finds a suite's tool through an environment setting built on the spot from that suite, with
 * other_tool as parser and the default as fallback.
 */
#include "golden/tool_path.hpp"

#include "platform/files/os_string.hpp"
#include "runner/cli/env_settings.hpp"

namespace golden {
namespace {

std::optional<std::filesystem::path> other_tool(const runner::SettingInfo&, const runner::EnvValue& value) {
  const auto given = runner::env_settings::text_of(value);
  // Gives nothing instead of an error, so tool_path falls back to the default.
  if (!given) return std::nullopt;
  return platform::path_from_os_string(*given);
}

}  // namespace

runner::EnvSetting<std::optional<std::filesystem::path>> tool_setting(const SuiteDescription& suite) {
  return {{suite.tool_variable, "a file path",
           "the tool that every tool run starts, the pipeline's included (the sandbox home's files and the "
           "environment of the pipeline still name the suite's default tool)",
           "suite"},
          other_tool};
}

std::filesystem::path tool_path(const SuiteDescription& suite, const runner::EnvSnapshot& env) {
  // Comes first, so that a setting with an empty name is never read.
  if (suite.tool_variable.empty()) return suite.default_tool;
  return env.read(tool_setting(suite)).value_or(suite.default_tool);
}

}  // namespace golden
