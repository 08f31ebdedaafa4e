#pragma once
// What a test body attaches to its try for a report that shows more than
// text (the HTML page). Each goes to the capture buffer of the calling thread
// (the body's, or one that a thread it started inherited) when a report
// asked for attachments; otherwise, and with capture off, it is dropped at
// once. What is kept is bounded, so that a 100 MB output costs a page little.

#include <cstddef>
#include <string_view>

#include "runner/core/attachments.hpp"

namespace runner {

// The bounds of what is kept: each output's first bytes, and the line diff
// of two texts up to so many lines and bytes (the rest is counted).
inline constexpr std::size_t kKeptOutputBytes = 256 << 10;
inline constexpr std::size_t kKeptDiffLines = 5000;
inline constexpr std::size_t kKeptDiffBytes = 4 << 20;

// What a failing check compared. Attach it just before failing
// (fail_test): a comparison that held must not be attached.
void attach_comparison(const Comparison& compared);
// A text that the failing check looked at, such as what a tool printed.
void attach_output(std::string_view name, std::string_view bytes);
// A short word for the test's outcome, such as "blessed"; each word once.
void label_test(std::string_view label);

// The first `limit` bytes of `bytes` or fewer, cut where a character starts.
KeptText keep_text(std::string_view bytes, std::size_t limit);
// The comparison as it is kept (attachments.hpp).
KeptComparison keep_comparison(const Comparison& compared);

}  // namespace runner
