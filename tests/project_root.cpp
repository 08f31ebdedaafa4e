/*
 * Supplies the suite's root from GOLDEN_JUX_PROJECT_ROOT, which the build must define.
 */
#include "tests/suite_root.hpp"

#include "platform/files/os_string.hpp"

namespace jux {

std::filesystem::path suite_root() { return platform::path_from_os_string(GOLDEN_JUX_PROJECT_ROOT); }

}  // namespace jux
