#pragma once
// The terminal interface that every report writes through: bytes, plus
// colour control.

#include <string_view>

#include "platform/errors/io_error.hpp"

namespace runner {

// Colours as in the sixteen-colour terminal palette.
enum Colour : unsigned { Black = 0, Red = 1, Green = 2, Yellow = 3, Blue = 4, Magenta = 5, Cyan = 6, White = 7 };

class Terminal {
 public:
  virtual ~Terminal() = default;
  virtual platform::Status write(std::string_view bytes) = 0;
  virtual platform::Status flush() = 0;
  virtual platform::Status set_foreground(unsigned colour) = 0;
  virtual platform::Status reset_colours() = 0;
};

// Whether standard output is a terminal.
bool is_terminal();

}  // namespace runner
