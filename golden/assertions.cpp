/*
 * Turns failed comparisons and conditions into test failures at the caller's source location. Each
 * check returns at once when it holds; otherwise it builds a message and ends in the runner's
 * `fail_test`, which does not come back. The overloads that take a `GoldenSide` first attach both
 * values to it, then hand over to the plain overload for the message.
 */
#include "golden/assertions.hpp"

#include <string>

#include "runner/runner.hpp"
#include "text/debug_form.hpp"

namespace golden {
namespace {

[[noreturn]] void fail(std::string message, runner::SourceLocation loc) { runner::fail_test(std::move(message), loc); }

// `what` follows "failed" directly, so it brings its own separator: ": code" with 1 and 0 gives
// "failed: code", then "left: 1" and "right: 0" on their own lines.
std::string equality_message(std::string_view what, std::string_view left, std::string_view right) {
  std::string m = "assertion `left == right` failed";
  m.append(what).append("\n  left: ").append(left).append("\n right: ").append(right);
  return m;
}

constexpr std::string_view kBytesHead = "assertion `left == right` failed\n  left: ";
constexpr std::string_view kBytesMiddle = "\n right: ";

// The byte-sequence message, made where the runner writes it: the sides can
// be whole outputs, whose debug forms take five bytes for each of theirs, so
// it is made once, in place. When even that room cannot be had, the failure
// still stands, told short.
[[noreturn]] void fail_bytes(std::string_view left, std::string_view right, runner::SourceLocation loc,
                             std::string_view explanation = {}, const runner::TextMarks& marks = {}) {
  // `size` has to count exactly the four parts that `append` writes, in step with any change to
  // them. The lambda holds views, not copies, so both sides must stay alive until the runner has
  // made the message.
  const runner::MadeMessage message{
      .size = kBytesHead.size() + text::debug_bytes_size(left) + kBytesMiddle.size() + text::debug_bytes_size(right),
      .append =
          [left, right](std::string& m) {
            m.append(kBytesHead);
            text::append_debug_bytes(m, left);
            m.append(kBytesMiddle);
            text::append_debug_bytes(m, right);
          },
      .too_large = "assertion `left == right` failed: " + std::to_string(left.size()) + " bytes against " +
                   std::to_string(right.size()) + " bytes, too large to show in the memory available"};
  runner::fail_test(message, loc, explanation, marks);
}

}  // namespace

void check_equal(std::int32_t left, std::int32_t right, std::string_view message, runner::SourceLocation loc) {
  if (left == right) return;
  fail(equality_message(": " + std::string(message), std::to_string(left), std::to_string(right)), loc);
}

void check_equal(std::string_view left_bytes, std::string_view right_bytes, runner::SourceLocation loc) {
  if (left_bytes == right_bytes) return;
  fail_bytes(left_bytes, right_bytes, loc);
}

void check_equal_explained(std::string_view left_bytes, std::string_view right_bytes, std::string_view explanation,
                           const runner::TextMarks& marks, runner::SourceLocation loc) {
  if (left_bytes == right_bytes) return;
  fail_bytes(left_bytes, right_bytes, loc, explanation, marks);
}

void check_equal(std::int32_t left, std::int32_t right, std::string_view message, const GoldenSide& side,
                 runner::SourceLocation loc) {
  if (left == right) return;
  // Must come before the check below, which never returns once the values differ. The right value
  // is passed first, then the left, the reverse of the check's own order.
  attach_golden_side(side, std::to_string(right), std::to_string(left), true);
  check_equal(left, right, message, loc);
}

void check_equal(std::string_view left_bytes, std::string_view right_bytes, const GoldenSide& side,
                 runner::SourceLocation loc) {
  if (left_bytes == right_bytes) return;
  attach_golden_side(side, right_bytes, left_bytes, false);
  check_equal(left_bytes, right_bytes, loc);
}

void check_equal_explained(std::string_view left_bytes, std::string_view right_bytes, std::string_view explanation,
                           const runner::TextMarks& marks, const GoldenSide& side, runner::SourceLocation loc) {
  if (left_bytes == right_bytes) return;
  attach_golden_side(side, right_bytes, left_bytes, false);
  // Compares the sides a second time; they are already known to differ, so this call always fails
  // the test.
  check_equal_explained(left_bytes, right_bytes, explanation, marks, loc);
}

void check_true(bool condition, std::string_view condition_text, runner::SourceLocation loc) {
  if (condition) return;
  fail("assertion failed: " + std::string(condition_text), loc);
}

void fail_test(std::string message, runner::SourceLocation loc) { fail(std::move(message), loc); }

namespace detail {
void fail_result(const std::string_view* prefix, const std::string& error_debug, runner::SourceLocation loc) {
  // A null `prefix` selects the general wording. With prefix "open" and error "Denied" the message
  // is "open: Denied".
  std::string message = prefix ? std::string(*prefix) : "success value taken from a failed result";
  fail(message + ": " + error_debug, loc);
}
}  // namespace detail

}  // namespace golden
