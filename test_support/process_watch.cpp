/*
 * Reads numbers until the end or the first text that is not one.
 */
#include "test_support/process_watch.hpp"

#include <fstream>

namespace test_support {

std::vector<std::int64_t> noted_pids(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::int64_t> pids;
  for (std::int64_t pid; in >> pid;) pids.push_back(pid);
  return pids;
}

}  // namespace test_support
