/*
 * Answers whether a sandbox path exists by asking the platform layer.
 */
#include "golden/sandbox_home.hpp"

#include "platform/files/file_io.hpp"

namespace golden {
bool HomePath::exists() const { return platform::path_exists(path_); }

}  // namespace golden
