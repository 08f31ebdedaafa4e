/*
 * Derives the project's folders and the path of the tool from a root fixed at build time.
 */
#include "tests/fixture_paths.hpp"

#include <algorithm>

#include "platform/env.hpp"
#include "text/utf8.hpp"

namespace golden {

std::filesystem::path project_root() { return GOLDEN_JUX_PROJECT_ROOT; }

std::filesystem::path golden_dir() { return project_root() / "tests/golden/jux"; }

std::filesystem::path default_tool_path() { return project_root() / "target" / "debug" / "jux"; }

std::filesystem::path tool_path() {
  auto value = platform::env_var("JUX_BINARY");
  // A value that is not valid UTF-8 counts as unset, and the default is used.
  if (value && text::is_valid_utf8(*value)) return *value;
  return default_tool_path();
}

// Turns "a\b" into "a/b", so that Windows paths read like POSIX ones.
std::string slashed(const std::filesystem::path& path) {
  std::string text = text::decode_lossy(path.native());
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

}  // namespace golden
