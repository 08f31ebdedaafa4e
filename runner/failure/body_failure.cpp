/*
 * Fails a test body in a fixed order: the abort report, then the extra text, then a TestFailure
 * carrying the message and place. If memory runs out while reporting, a short message takes over
 * and the extra text is dropped.
 */
#include "runner/failure/body_failure.hpp"

#include <iostream>
#include <new>
#include <string>
#include <utility>

#include "runner/failure/abort_report.hpp"
#include "runner/failure/capture.hpp"

namespace runner {

void fail_test(std::string message, SourceLocation where, std::string_view after_report, const TextMarks& marks) {
  try {
    write_abort_report(where, message, after_report.size());
  } catch (const std::bad_alloc&) {
    // The test fails all the same, with a report that fits.
    const std::size_t size = message.size() + after_report.size();
    message = {};
    message = "the failure's message (" + std::to_string(size) + " bytes) is too large to show in the memory available";
    write_abort_report(where, message);
    after_report = {};
  }
  // Marks need the buffer itself, since a stream carries bare bytes.
  if (const CaptureTarget target = capture_target(); target && !marks.empty() && !after_report.empty()) {
    target->append_marked(after_report, marks);
  } else if (!after_report.empty()) {
    std::cerr << after_report << std::flush;
  }
  throw TestFailure{std::move(message), where};
}

}  // namespace runner
