#pragma once
// The golden files that a blessing run wrote, for the line after the summary.

#include <string>
#include <vector>

#include "platform/io_error.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {

// Notes a golden file written in place of a failed comparison, and names it
// in the calling test's output ("blessed <path>"). Any thread.
void record_blessed_file(std::string path);
// Every file noted so far, in the order noted.
std::vector<std::string> blessed_files();

// "blessed 2 golden files: <path>, <path>\n\n"; nothing when `files` is empty.
platform::Status write_blessed_files(Terminal& terminal, const std::vector<std::string>& files);

}  // namespace runner
