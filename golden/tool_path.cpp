#include "golden/tool_path.hpp"

#include "platform/files/os_string.hpp"
#include "platform/this_process/env.hpp"
#include "text/utf8.hpp"

namespace golden {

std::filesystem::path tool_path(const SuiteDescription& suite) {
  if (suite.tool_variable.empty()) return suite.default_tool;
  auto value = platform::env_var(suite.tool_variable.c_str());
  if (value && text::is_valid_utf8(*value)) return platform::path_from_os_string(*value);
  return suite.default_tool;
}

}  // namespace golden
