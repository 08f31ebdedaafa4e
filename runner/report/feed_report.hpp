#pragma once
// The event sink of a console run: the log file, the report and the tally.

#include "platform/io_error.hpp"
#include "runner/core/events.hpp"
#include "runner/report/report_writer.hpp"
#include "runner/report/run_tally.hpp"

namespace runner {
platform::Status feed_report(const RunEvent& event, ReportWriter& writer, RunTally& tally);
}  // namespace runner
