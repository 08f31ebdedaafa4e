#include "platform/files/path_kind.hpp"

#include <algorithm>
#include <iterator>

namespace platform {

bool lies_within(const std::filesystem::path& inner, const std::filesystem::path& folder) {
  auto folder_end = folder.end();
  // A trailing separator adds an empty last component.
  if (folder_end != folder.begin() && std::prev(folder_end)->empty()) --folder_end;
  return std::mismatch(folder.begin(), folder_end, inner.begin(), inner.end()).first == folder_end;
}

}  // namespace platform
