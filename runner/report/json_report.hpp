#pragma once
// The JSON event stream (and discovery listing), one line per event.

#include <memory>

#include "runner/report/report_writer.hpp"

namespace runner {
std::unique_ptr<ReportWriter> make_json_writer(Terminal& terminal);
}  // namespace runner
