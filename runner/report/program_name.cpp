/*
 * Takes the suite's name from the executable's path; a failed lookup and an empty stem both give
 * "test".
 */
#include "runner/report/program_name.hpp"

#include "platform/files/os_string.hpp"
#include "platform/this_process/executable_path.hpp"

namespace runner {
std::string program_name() {
  const auto path = platform::executable_path();
  if (!path || path->stem().empty()) return "test";
  return platform::os_string(path->stem());
}
}  // namespace runner
