#pragma once
// The console behind standard output: whether it is a terminal, and its text
// attributes where the platform has attribute-based colours. The terminal
// behind standard input: one key at a time, for a question asked there.

#include <cstdint>
#include <optional>

namespace platform {

// Whether standard output is a terminal.
bool stdout_is_terminal();

// The text attributes of the console behind standard output (bits 0-3
// foreground, 4-7 background), or nothing when there is no such console.
std::optional<std::uint16_t> console_text_attributes();

// Sets the console's text attributes; does nothing where there is no console.
void set_console_text_attributes(std::uint16_t attributes);

// Whether standard input is a terminal.
bool stdin_is_terminal();

// Discards what was typed at the terminal on standard input and not yet
// read, so that keys pressed before a question do not answer it.
void discard_typed_input();

// One key pressed at the terminal on standard input, read without echo or
// line editing. Control keys come as their codes (Ctrl-C as 3), keys that
// send a sequence (arrows) as the escape code 27. Nothing at the end of
// input or on an error. The terminal is as it was afterwards.
std::optional<char32_t> read_key();

// Puts the terminal's input back as it was before a read_key that an
// interruption cuts short; nothing when no key is being read. Any thread.
void restore_terminal_input();

}  // namespace platform
