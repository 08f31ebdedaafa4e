#pragma once
// One character per test, 87 to a line, each line closed by " done/total".

#include <memory>

#include "runner/report/report_writer.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {
std::unique_ptr<ReportWriter> make_terse_writer(const WriterSettings& settings, Terminal& terminal);
}  // namespace runner
