#pragma once
// The console behind standard output: whether it is a terminal, and its text
// attributes where the platform has attribute-based colours.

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

}  // namespace platform
