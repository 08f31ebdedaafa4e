#pragma once
// The placeholders that stand for volatile paths in a scenario's golden
// files ("[HOME]", "[TOOL]", ...), and the output as bless writes it: each
// known path replaced by its placeholder.

#include <string>
#include <string_view>
#include <vector>

namespace golden {

struct Placeholder {
  std::string name;                // "[HOME]"
  std::vector<std::string> forms;  // the path as it may be written: the platform's own form, the slashed form
};
using Placeholders = std::vector<Placeholder>;

// The bytes without the carriage return of each CR LF pair.
std::string drop_carriage_returns(std::string_view bytes);

// `text` with every known path replaced by its placeholder, longest path
// first, where it stands as a whole path: not right after a character of a
// name, and not followed by one (a letter, a digit, '_', '-', '.', or a byte
// of a UTF-8 sequence), so that "[HOME]/.kvo" is replaced and "[HOME]x"
// never. What continues a path written with backslashes after its
// placeholder is slashed too ("[HOME]\.kvo\a" reads "[HOME]/.kvo/a"), so that
// one golden serves every platform. Forms of one character or none are
// never replaced.
std::string replace_paths(std::string_view text, const Placeholders& placeholders);

}  // namespace golden
