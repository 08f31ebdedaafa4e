#pragma once
// A unified line diff of two byte sequences, written for people: every line
// is shown with its invisible characters escaped.

#include <string>
#include <string_view>

namespace text {

// The lines of `before` against those of `after` as a unified diff with three
// lines of context, headed by "--- <before_name>" and "+++ <after_name>";
// empty when the two are equal. A last line without a line feed is followed
// by "\ No newline at end of file". Lines are compared byte for byte.
// Only the part between the lines both share at the start and at the end
// is searched; when that part is too large (tens of megabytes, millions of
// lines), it is shown as one summary hunk instead: its context lines around
// "\ N lines against M lines, too many to compare line by line".
std::string unified_diff(std::string_view before, std::string_view after, std::string_view before_name,
                         std::string_view after_name);

// One line as the diff shows it (without its line feed): a backslash as
// "\\", tab, carriage return and NUL as "\t", "\r", "\0", the other
// control characters (C0, DEL, C1) as "\u{1b}", and each byte that is not
// part of valid UTF-8 as "\xff". Everything else stands as it is.
std::string escaped_line(std::string_view line);

}  // namespace text
