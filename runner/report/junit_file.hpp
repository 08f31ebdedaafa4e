#pragma once
// The JUnit document of a run written to a file, beside whatever report the
// console shows. A regular file appears whole at the end of the run, or not
// at all; a link's target takes its place; a device, FIFO or socket is
// written into at the end of the run.

#include <filesystem>
#include <memory>

#include "runner/report/report_writer.hpp"

namespace runner {
// Whether the file can be written now; errors name the path.
platform::Status check_junit_file(const std::filesystem::path& path);
std::unique_ptr<ReportWriter> make_junit_file_writer(std::filesystem::path path);
}  // namespace runner
