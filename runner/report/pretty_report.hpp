#pragma once
// One line per test: "test <name> ... ok".

#include <memory>

#include "runner/report/report_writer.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {
std::unique_ptr<ReportWriter> make_pretty_writer(const WriterSettings& settings, Terminal& terminal);
}  // namespace runner
