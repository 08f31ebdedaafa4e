#include "runner/terminal/console_terminal.hpp"

#include <iterator>

#include "platform/console/console.hpp"

namespace runner {
namespace {
// Palette order (black, red, green, yellow, ...) to the console's bit order
// (blue, green, red); the table is its own inverse.
constexpr std::uint16_t kColourBits[] = {0, 4, 2, 6, 1, 5, 3, 7};
static_assert(std::size(kColourBits) == 8, "one entry per colour of the palette's first eight");
constexpr std::uint16_t kIntensity = 8;
}  // namespace

std::uint16_t colour_to_attribute_bits(unsigned colour) {
  return static_cast<std::uint16_t>(kColourBits[colour % 8] | (colour > 7 ? kIntensity : 0));
}

unsigned attribute_bits_to_colour(std::uint16_t bits) { return kColourBits[bits & 7u] | (bits & kIntensity); }

ConsoleAttributes stdout_console() {
  return {platform::console_text_attributes, platform::set_console_text_attributes};
}

ConsoleTerminal::ConsoleTerminal(ConsoleAttributes console, OutputSink sink)
    : console_(std::move(console)), out_(std::move(sink)) {
  if (const auto attributes = console_.query()) {
    default_foreground_ = attribute_bits_to_colour(*attributes & 0xF);
    default_background_ = attribute_bits_to_colour((*attributes >> 4) & 0xF);
  }
  foreground_ = default_foreground_;
  background_ = default_background_;
}

platform::Status ConsoleTerminal::set_foreground(unsigned colour) {
  foreground_ = colour;
  apply();
  return {};
}

platform::Status ConsoleTerminal::reset_colours() {
  foreground_ = default_foreground_;
  background_ = default_background_;
  apply();
  return {};
}

// Text already written keeps the colour it was written in: flush first. A
// failed flush or attribute change leaves the colours as they are.
void ConsoleTerminal::apply() {
  (void)out_.flush();
  console_.set(static_cast<std::uint16_t>(colour_to_attribute_bits(foreground_) |
                                          colour_to_attribute_bits(background_) << 4));
}

}  // namespace runner
