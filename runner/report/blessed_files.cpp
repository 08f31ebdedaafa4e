/*
 * Keeps one process-wide list of blessed files behind a mutex and formats such a list for the
 * summary. Recording prints the path before taking the lock, so the lock covers the list alone.
 */
#include "runner/report/blessed_files.hpp"

#include <iostream>
#include <mutex>

#include "runner/report/write_text.hpp"

namespace runner {
namespace {
std::mutex g_mutex;
std::vector<std::string> g_files;
}  // namespace

void record_blessed_file(std::string path) {
  std::cout << "blessed " << path << std::endl;
  std::lock_guard lock(g_mutex);
  g_files.push_back(std::move(path));
}

std::vector<std::string> blessed_files() {
  std::lock_guard lock(g_mutex);
  // The copy is made under the lock, so other threads can go on recording.
  return g_files;
}

platform::Status write_blessed_files(Terminal& terminal, const std::vector<std::string>& files) {
  if (files.empty()) return {};
  std::string line = "blessed " + std::to_string(files.size()) + (files.size() == 1 ? " golden file: " : " golden files: ");
  for (std::size_t i = 0; i < files.size(); ++i) line += (i == 0 ? "" : ", ") + files[i];
  line += "\n\n";
  return write_plain(terminal, line);
}

}  // namespace runner
