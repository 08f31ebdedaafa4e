#include "platform/console.hpp"

#include <unistd.h>

namespace platform {

bool stdout_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

// POSIX terminals take their colours from escape sequences, not attributes.
std::optional<std::uint16_t> console_text_attributes() { return std::nullopt; }

void set_console_text_attributes(std::uint16_t) {}

}  // namespace platform
