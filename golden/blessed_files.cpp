/*
 * Reports blessed golden files in two places: the output of the test that wrote each one, and a
 * closing line built from the run's record.
 */
#include "golden/blessed_files.hpp"

#include <iostream>
#include <vector>

#include "runner/runner.hpp"

namespace golden {

void record_blessed_file(GoldenRun& run, std::string path) {
  std::cout << "blessed " << path << std::endl;
  runner::label_test("blessed");
  run.note_blessed(std::move(path));
}

std::string blessed_files_line(const GoldenRun& run) {
  // A copy taken under the run's lock, so the count and the names agree.
  const std::vector<std::string> files = run.blessed();
  if (files.empty()) return {};
  std::string line = "blessed " + std::to_string(files.size()) + (files.size() == 1 ? " golden file: " : " golden files: ");
  for (std::size_t i = 0; i < files.size(); ++i) line += (i == 0 ? "" : ", ") + files[i];
  return line + "\n\n";
}

}  // namespace golden
