#pragma once
// The report writer of a run's format.

#include <memory>

#include "runner/core/options.hpp"
#include "runner/report/report_writer.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {
// Pretty, terse, JSON or JUnit by options.format, all writing to `terminal`.
std::unique_ptr<ReportWriter> make_report_writer(const RunOptions& options, const WriterSettings& settings,
                                                 Terminal& terminal);
}  // namespace runner
