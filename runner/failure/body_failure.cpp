/*
 * Ends a failing test body by writing the abort report, then the text that follows it, then
 * throwing TestFailure. A message made in place stays in the capture buffer and the exception
 * carries only its span; without a buffer it is built as a string and passed to the string
 * overload. If memory runs out, each overload tries again with a replacement message.
 */
#include "runner/failure/body_failure.hpp"

#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "runner/failure/abort_report.hpp"
#include "runner/failure/capture.hpp"

namespace runner {

namespace {
// What follows the report: `after_report`, with its marks when it goes into a
// capture buffer.
void write_after_report(std::string_view after_report, const TextMarks& marks) {
  if (const CaptureTarget target = capture_target(); target && !marks.empty() && !after_report.empty()) {
    target->append_marked(after_report, marks);
  } else if (!after_report.empty()) {
    std::cerr << after_report << std::flush;
  }
}
}  // namespace

void fail_test(std::string message, SourceLocation where, std::string_view after_report, const TextMarks& marks) {
  try {
    write_abort_report(where, message, after_report.size());
  } catch (const std::bad_alloc&) {
    // The test fails all the same, with a report that fits.
    const std::size_t size = message.size() + after_report.size();
    message = {};
    // The size covers both texts: a 300-byte message with 50 bytes after it is named as 350 bytes.
    message = "the failure's message (" + std::to_string(size) + " bytes) is too large to show in the memory available";
    write_abort_report(where, message);
    after_report = {};
  }
  write_after_report(after_report, marks);
  throw TestFailure{std::move(message), where};
}

void fail_test(const MadeMessage& message, SourceLocation where, std::string_view after_report, const TextMarks& marks) {
  std::optional<CapturedSpan> made;
  std::string text;
  try {
    made = write_abort_report(where, message, after_report.size());
    if (!made) {
      text.reserve(message.size);
      message.append(text);
    }
  } catch (const std::bad_alloc&) {
    text = {};
    fail_test(message.too_large, where, after_report, marks);
  }
  // Called outside the try, so a bad_alloc from the string overload is not caught here and
  // reported a second time.
  if (!made) fail_test(std::move(text), where, after_report, marks);
  write_after_report(after_report, marks);
  throw TestFailure{{}, where, made};
}

}  // namespace runner
