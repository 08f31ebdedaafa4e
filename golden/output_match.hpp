#pragma once
// How a scenario's golden output is held against the actual one, line by
// line: in a golden line "[..]" matches any characters within the line
// (none included), and a line that is "..." alone any number of whole lines
// (none included). Lines end at line feeds; the actual text is already in
// the form bless writes (placeholders.hpp), the golden's own placeholders
// match it as plain text.

#include <string>
#include <string_view>

namespace golden {

bool matches_golden(std::string_view golden, std::string_view actual);

// What bless writes in place of `golden` for `actual`: the actual text, but
// where a golden line matched through "[..]" or "..." the golden's line
// stands, so that a new blessing keeps the wildcards. The lines are paired
// as a line diff pairs them; for outputs too large to pair
// (more than kMaxPairedCells golden lines times actual lines) the actual
// text alone.
std::string keep_wildcards(std::string_view golden, std::string_view actual);

inline constexpr std::size_t kMaxPairedCells = std::size_t{1} << 22;

}  // namespace golden
