#pragma once
// Plain and coloured text on a report's terminal.

#include <string_view>

#include "platform/errors/io_error.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {

// Every write is flushed at once, so each piece reaches the console at once.
platform::Status write_plain(Terminal& terminal, std::string_view text);
// In the colour only when colours are on.
platform::Status write_coloured(Terminal& terminal, bool colour, unsigned colour_code, std::string_view text);
// The same without the flush, for the pieces of a line that is known whole:
// they reach the console together with the line end that follows them (a
// console back end still flushes before it changes the colours).
platform::Status put_coloured(Terminal& terminal, bool colour, unsigned colour_code, std::string_view text);

}  // namespace runner
