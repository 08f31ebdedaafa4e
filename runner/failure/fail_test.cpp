/*
 * Writes the abort report, then any extra text to standard error, and last throws TestFailure,
 * which takes over the message.
 */
#include "runner/failure/fail_test.hpp"

#include <iostream>
#include <utility>

#include "runner/failure/abort_report.hpp"

namespace runner {

void fail_test(std::string message, SourceLocation where, std::string_view after_report) {
  write_abort_report(where, message);
  if (!after_report.empty()) std::cerr << after_report << std::flush;
  throw TestFailure{std::move(message), where};
}

}  // namespace runner
