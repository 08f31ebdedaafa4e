/*
 * Writes text to the terminal, coloured or not; two of the functions flush, and put_coloured
 * leaves that to its caller.
 */
#include "runner/report/write_text.hpp"

#include "base/try.hpp"

namespace runner {

platform::Status write_plain(Terminal& terminal, std::string_view text) {
  JUX_TRY(terminal.write(text));
  return terminal.flush();
}

platform::Status write_coloured(Terminal& terminal, bool colour, unsigned colour_code, std::string_view text) {
  JUX_TRY(put_coloured(terminal, colour, colour_code, text));
  return terminal.flush();
}

platform::Status put_coloured(Terminal& terminal, bool colour, unsigned colour_code, std::string_view text) {
  // With colours off the terminal gets no colour call, just the text.
  if (!colour) return terminal.write(text);
  JUX_TRY(terminal.set_foreground(colour_code));
  JUX_TRY(terminal.write(text));
  return terminal.reset_colours();
}

}  // namespace runner
