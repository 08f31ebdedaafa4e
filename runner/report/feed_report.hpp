#pragma once
// The event sink of a console run: the log file, the report and the tally.

#include "platform/errors/io_error.hpp"
#include "runner/core/events.hpp"
#include "runner/report/report_writer.hpp"
#include "runner/report/run_tally.hpp"

namespace runner {
// Takes the event: a finished test's captured output moves into the tally.
platform::Status feed_report(RunEvent event, ReportWriter& writer, RunTally& tally);
}  // namespace runner
