/*
 * Compares values for the golden tests and ends the test through runner::fail_test when they
 * differ. A check that holds returns before any message is built; the others meet in the local
 * fail, which passes on the caller's location so that the report can point at the check.
 */
#include "tests/check.hpp"

#include <string>

#include "runner/runner.hpp"
#include "text/debug_form.hpp"

namespace golden {
namespace {

[[noreturn]] void fail(std::string message, runner::SourceLocation loc, std::string_view explanation = {}) {
  runner::fail_test(std::move(message), loc, explanation);
}

// `what` follows "failed" directly, so a caller with a message brings its own ": " and one without
// passes an empty text. The extra space before "right" lines up the two values.
std::string equality_message(std::string_view what, std::string_view left, std::string_view right) {
  std::string m = "assertion `left == right` failed";
  m.append(what).append("\n  left: ").append(left).append("\n right: ").append(right);
  return m;
}

}  // namespace

void check_equal(std::int32_t left, std::int32_t right, std::string_view message, runner::SourceLocation loc) {
  if (left == right) return;
  fail(equality_message(": " + std::string(message), std::to_string(left), std::to_string(right)), loc);
}

void check_equal(std::string_view left_bytes, std::string_view right_bytes, runner::SourceLocation loc) {
  if (left_bytes == right_bytes) return;
  fail(equality_message("", text::debug_bytes(left_bytes), text::debug_bytes(right_bytes)), loc);
}

void check_equal_explained(std::string_view left_bytes, std::string_view right_bytes, std::string_view explanation,
                           runner::SourceLocation loc) {
  if (left_bytes == right_bytes) return;
  fail(equality_message("", text::debug_bytes(left_bytes), text::debug_bytes(right_bytes)), loc, explanation);
}

void check_true(bool condition, std::string_view condition_text, runner::SourceLocation loc) {
  if (condition) return;
  fail("assertion failed: " + std::string(condition_text), loc);
}

void fail_test(std::string message, runner::SourceLocation loc) { fail(std::move(message), loc); }

namespace detail {
// A null prefix selects the fixed wording. With the prefix "open" and the error "X" the message is
// "open: X".
void fail_result(const std::string_view* prefix, const std::string& error_debug, runner::SourceLocation loc) {
  std::string message = prefix ? std::string(*prefix) : "success value taken from a failed result";
  fail(message + ": " + error_debug, loc);
}
}  // namespace detail

}  // namespace golden
