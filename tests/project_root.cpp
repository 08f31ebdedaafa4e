/*
 * Makes the project root from GOLDEN_JUX_PROJECT_ROOT, which the build must define.
 */
#include "golden/project_root.hpp"

#include "platform/files/os_string.hpp"

namespace golden {

std::filesystem::path project_root() { return platform::path_from_os_string(GOLDEN_JUX_PROJECT_ROOT); }

}  // namespace golden
