/*
 * Reads the state letter from Linux's /proc, where a process that is gone has no stat file.
 */
#include "platform/test/process_alive.hpp"

#include <fstream>
#include <string>

namespace process_alive {
bool alive(std::int64_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The command name in parentheses may itself contain ')', so the search runs from the end.
  std::size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}
}  // namespace process_alive
