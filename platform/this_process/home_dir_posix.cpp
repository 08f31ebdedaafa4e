/*
 * Takes HOME through env_var as it stands, without checking that the folder exists.
 */
#include "platform/this_process/home_dir.hpp"

#include "platform/this_process/env.hpp"

namespace platform {
std::optional<std::filesystem::path> home_dir() {
  auto home = env_var("HOME");
  if (!home || home->empty()) return std::nullopt;
  return std::filesystem::path(*home);
}
}  // namespace platform
