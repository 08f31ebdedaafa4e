#pragma once
// The JUnit document of a run written to a file, beside whatever report the
// console shows. The file appears whole at the end of the run, or not at all.

#include <filesystem>
#include <memory>

#include "runner/report/report_writer.hpp"

namespace runner {
// Whether the file can be written now; errors name the path.
platform::Status check_junit_file(const std::filesystem::path& path);
std::unique_ptr<ReportWriter> make_junit_file_writer(std::filesystem::path path);
}  // namespace runner
