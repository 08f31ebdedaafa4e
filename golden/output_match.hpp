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

// The least room a golden needs in an actual text it matches: each line
// but "..." takes an actual line of its own, at least as long as its text
// less its "[..]", and the line's end; so a golden weighing more than the
// actual text's size plus one cannot match it. Weighed as read, before a
// carriage return ahead of a line feed is dropped, and as it grows: each
// call takes a longer start of the same golden, weighs only what is new and
// gives the least weight of any golden that begins so.
class GoldenWeight {
 public:
  std::size_t weigh(std::string_view golden_start);

 private:
  std::size_t line_start_ = 0;  // where the line being weighed begins
  std::size_t scanned_ = 0;     // up to here in it its "[..]" are counted
  std::size_t wildcards_ = 0;   // its "[..]" counted so far
  std::size_t lines_ = 0;       // the weight of the whole lines before it
};

}  // namespace golden
