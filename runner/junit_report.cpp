// Placeholder; replaced by the JUnit report.
#include "runner/junit_report.hpp"
namespace runner {
std::unique_ptr<ReportWriter> make_junit_writer(Terminal&) { return nullptr; }
}  // namespace runner
