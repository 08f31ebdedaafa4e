/*
 * Collects the paths of blessed golden files while tests run and joins them into one line for the
 * end of the run. Both functions hold the mutex while they use the list, and the paths stay in the
 * order they were recorded.
 */
#include "golden/blessed_files.hpp"

#include <iostream>
#include <mutex>
#include <vector>

namespace golden {
namespace {
std::mutex g_mutex;
std::vector<std::string> g_files;
}  // namespace

void record_blessed_file(std::string path) {
  std::cout << "blessed " << path << std::endl;
  std::lock_guard lock(g_mutex);
  g_files.push_back(std::move(path));
}

std::string blessed_files_line(const runner::RunEnd& run) {
  std::lock_guard lock(g_mutex);
  if (!run.human_report || g_files.empty()) return {};
  std::string line = "blessed " + std::to_string(g_files.size()) +
                     (g_files.size() == 1 ? " golden file: " : " golden files: ");
  for (std::size_t i = 0; i < g_files.size(); ++i) line += (i == 0 ? "" : ", ") + g_files[i];
  return line + "\n\n";
}

}  // namespace golden
