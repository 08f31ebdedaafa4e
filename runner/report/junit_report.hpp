#pragma once
// The JUnit XML document: the declaration at the start, the rest at the end.

#include <memory>

#include "runner/report/report_writer.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {
std::unique_ptr<ReportWriter> make_junit_writer(Terminal& terminal);
}  // namespace runner
