// Placeholder; replaced by the full abort report.
#include "runner/abort_report.hpp"

#include <cstdlib>
#include <string>

#include "platform/output.hpp"
#include "platform/thread_identity.hpp"
#include "runner/capture.hpp"

namespace runner {
void write_abort_report(const SourceLocation& where, std::string_view message) {
  std::string text = "\nthread '" + platform::current_thread_name() + "' panicked at " + std::string(where.file) +
                     ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ":\n" +
                     std::string(message) + "\n";
  // A capture target set for this thread takes the report; otherwise it goes to standard error,
  // where a failed write is ignored.
  if (auto target = capture_target()) target->append(text);
  else (void)platform::write_all(platform::Stream::Err, text);
}
void stop_runner(std::string_view message, SourceLocation where) {
  write_abort_report(where, message);
  // std::exit runs static destructors but does not unwind the stack, so the callers' local objects
  // are not destroyed.
  std::exit(101);
}
}  // namespace runner
