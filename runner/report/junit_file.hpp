#pragma once
// The JUnit document of a run written to a file, beside whatever report the
// console shows: the document for dashboards (junit_file_document.hpp). A
// regular file appears whole at the end of the run, or not at all; a link's
// target takes its place; a device, FIFO or socket is written into at the
// end of the run.

#include <cstddef>
#include <filesystem>
#include <memory>

#include "runner/core/options.hpp"
#include "runner/report/report_writer.hpp"

namespace runner {
// Whether the file can be written now; errors name the path.
platform::Status check_junit_file(const std::filesystem::path& path);
// `retries`: how many more tries a failing test gets.
std::unique_ptr<ReportWriter> make_junit_file_writer(const RunOptions& options, std::size_t retries);
}  // namespace runner
