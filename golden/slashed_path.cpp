/*
 * Forms path text with forward slashes, and program paths with the platform's extension.
 */
#include "golden/slashed_path.hpp"

#include <algorithm>

#include "platform/files/os_names.hpp"
#include "text/debug_form.hpp"

namespace golden {

std::string slashed(const std::filesystem::path& path) {
  std::string text = text::display_path(path);
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

std::filesystem::path executable(std::filesystem::path path) {
  // Given an empty extension, replace_extension would strip an existing one: "tool.sh" would
  // become "tool".
  if (!platform::kExecutableExtension.empty()) path.replace_extension(platform::kExecutableExtension);
  return path;
}

}  // namespace golden
