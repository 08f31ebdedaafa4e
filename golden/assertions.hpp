#pragma once
// The suite's four checks. A failed check fails the test the runner's way
// (runner::fail_test): the abort report into the failing worker's output,
// then the body ends.
// Each takes the location of its own call as a defaulted last argument.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/result.hpp"
#include "golden/golden_side.hpp"
#include "runner/core/test_failure.hpp"
#include "runner/core/text_marks.hpp"

namespace golden {

// Exit codes: "assertion `left == right` failed: <message>" with both values.
void check_equal(std::int32_t left, std::int32_t right, std::string_view message,
                 runner::SourceLocation loc = runner::SourceLocation::current());
// Byte sequences (a whole standard output): both sides in "[97, 98]" form.
void check_equal(std::string_view left_bytes, std::string_view right_bytes,
                 runner::SourceLocation loc = runner::SourceLocation::current());
// The same, with `explanation` written to the test's output after the abort
// report when the check fails; `marks` (within `explanation`) are what a
// colour terminal highlights.
void check_equal_explained(std::string_view left_bytes, std::string_view right_bytes, std::string_view explanation,
                           const runner::TextMarks& marks = {},
                           runner::SourceLocation loc = runner::SourceLocation::current());
// The three checks above of a tool run's value (left) against its golden
// file's (right): a failure also attaches both and what the tool printed, for
// a report that shows them side by side (golden_side.hpp).
void check_equal(std::int32_t left, std::int32_t right, std::string_view message, const GoldenSide& side,
                 runner::SourceLocation loc = runner::SourceLocation::current());
void check_equal(std::string_view left_bytes, std::string_view right_bytes, const GoldenSide& side,
                 runner::SourceLocation loc = runner::SourceLocation::current());
void check_equal_explained(std::string_view left_bytes, std::string_view right_bytes, std::string_view explanation,
                           const runner::TextMarks& marks, const GoldenSide& side,
                           runner::SourceLocation loc = runner::SourceLocation::current());
// "assertion failed: <condition_text>"; pass the condition's source text as written.
void check_true(bool condition, std::string_view condition_text,
                runner::SourceLocation loc = runner::SourceLocation::current());
// Fails with the caller's formatted message as it is.
[[noreturn]] void fail_test(std::string message, runner::SourceLocation loc = runner::SourceLocation::current());

namespace detail {
// Fails with "<prefix>: <error_debug>"; a null prefix takes the fixed sentence.
[[noreturn]] void fail_result(const std::string_view* prefix, const std::string& error_debug,
                              runner::SourceLocation loc);

template <class T, class E>
T take(base::Result<T, E>& result, const std::string_view* prefix, runner::SourceLocation loc) {
  if (!result.ok()) fail_result(prefix, result.error().debug(), loc);
  if constexpr (!std::is_void_v<T>) return std::move(result).value();
}
}  // namespace detail

// The success value of a must-succeed step; on an error fails with a fixed
// sentence (or the step's message), ": " and the error's debug form.
template <class T, class E>
T require_ok(base::Result<T, E> result, runner::SourceLocation loc = runner::SourceLocation::current()) {
  return detail::take(result, nullptr, loc);
}
template <class T, class E>
T require_ok(base::Result<T, E> result, std::string_view message,
             runner::SourceLocation loc = runner::SourceLocation::current()) {
  return detail::take(result, &message, loc);
}

}  // namespace golden
