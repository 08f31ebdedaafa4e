#pragma once
// The JSON event stream of a run, one line per event.

#include <memory>

#include "runner/report/report_writer.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {
std::unique_ptr<ReportWriter> make_json_writer(Terminal& terminal);
}  // namespace runner
