/*
 * Builds the suite's paths from project_root() on each call and keeps nothing between calls.
 */
#include "golden/fixture_paths.hpp"

#include <algorithm>

#include "platform/files/os_names.hpp"
#include "platform/files/os_string.hpp"
#include "platform/this_process/env.hpp"
#include "text/debug_form.hpp"
#include "text/utf8.hpp"

namespace golden {

std::filesystem::path golden_dir() { return project_root() / "tests/golden/jux"; }

std::filesystem::path default_tool_path() {
  std::filesystem::path tool = project_root() / "target" / "debug" / "jux";
  if (!platform::kExecutableExtension.empty()) tool.replace_extension(platform::kExecutableExtension);
  return tool;
}

std::filesystem::path tool_path() {
  auto value = platform::env_var("JUX_BINARY");
  // A value that is not valid UTF-8 is passed over without a message, and the default path is used
  // instead.
  if (value && text::is_valid_utf8(*value)) return platform::path_from_os_string(*value);
  return default_tool_path();
}

std::string slashed(const std::filesystem::path& path) {
  std::string text = text::display_path(path);
  // This works on the displayed text on every platform, so a backslash inside a POSIX file name
  // becomes a slash too.
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

}  // namespace golden
