#pragma once
// Two reports of one run, such as the console's and a file's.

#include <memory>

#include "runner/report/report_writer.hpp"

namespace runner {
// Every operation goes to `first`, then to `second`; the first error ends it.
// The run passed as `first` says (both see the same results).
std::unique_ptr<ReportWriter> report_pair(std::unique_ptr<ReportWriter> first, std::unique_ptr<ReportWriter> second);
}  // namespace runner
