// Placeholder; replaced by the JSON report.
#include "runner/json_report.hpp"
namespace runner {
std::unique_ptr<ReportWriter> make_json_writer(Terminal&) { return nullptr; }
}  // namespace runner
