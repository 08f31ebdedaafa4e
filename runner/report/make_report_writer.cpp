/*
 * Picks the report writer for the chosen format. Only the pretty and terse writers take the
 * settings; JSON and JUnit output does not depend on them.
 */
#include "runner/report/make_report_writer.hpp"

#include "runner/report/json_report.hpp"
#include "runner/report/junit_report.hpp"
#include "runner/report/pretty_report.hpp"
#include "runner/report/terse_report.hpp"

namespace runner {

std::unique_ptr<ReportWriter> make_report_writer(const RunOptions& options, const WriterSettings& settings,
                                                 Terminal& terminal) {
  switch (options.format) {
    case ReportFormat::Pretty: return make_pretty_writer(settings, terminal);
    case ReportFormat::Terse: return make_terse_writer(settings, terminal);
    case ReportFormat::Json: return make_json_writer(terminal);
    case ReportFormat::Junit: return make_junit_writer(terminal);
  }
  // The switch returns for each listed format, so only a value outside them falls through to
  // pretty.
  return make_pretty_writer(settings, terminal);
}

}  // namespace runner
