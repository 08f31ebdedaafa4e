#pragma once
// The golden files that a blessing run wrote, for the line after the summary.

#include <string>

#include "golden/golden_run.hpp"

namespace golden {

// Notes a golden file written in place of a failed comparison, and names it
// in the calling test's output ("blessed <path>"). Any thread.
void record_blessed_file(GoldenRun& run, std::string path);

// "blessed 2 golden files: <path>, <path>\n\n"; nothing when no file was written.
std::string blessed_files_line(const GoldenRun& run);

}  // namespace golden
