#pragma once
// The terminal driven through the console's text attributes. Where there is
// no such console (POSIX), it writes the report uncoloured.

#include <cstdint>
#include <functional>
#include <optional>

#include "runner/terminal/line_buffer.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {

// Colour number (0-15) to console attribute bits (bit 0 blue, 1 green,
// 2 red, 3 intensity), and back.
std::uint16_t colour_to_attribute_bits(unsigned colour);
unsigned attribute_bits_to_colour(std::uint16_t bits);

// The console's text attributes: read once, set on every colour change.
struct ConsoleAttributes {
  std::function<std::optional<std::uint16_t>()> query;
  std::function<void(std::uint16_t)> set;
};
ConsoleAttributes stdout_console();

class ConsoleTerminal final : public Terminal {
 public:
  explicit ConsoleTerminal(ConsoleAttributes console = stdout_console(), OutputSink sink = stdout_sink());

  platform::Status write(std::string_view bytes) override { return out_.write(bytes); }
  platform::Status flush() override { return out_.flush(); }
  platform::Status set_foreground(unsigned colour) override;
  // Back to the colours the console had when this terminal was made.
  platform::Status reset_colours() override;

 private:
  void apply();

  ConsoleAttributes console_;
  LineBuffer out_;
  unsigned default_foreground_ = White;
  unsigned default_background_ = Black;
  unsigned foreground_ = White;
  unsigned background_ = Black;
};

}  // namespace runner
