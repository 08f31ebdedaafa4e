/*
 * Turns colour requests into escape sequences by expanding the description's capabilities. The
 * results go through the same line buffer as the text, so colours and text keep their order.
 */
#include "runner/terminal/description_terminal.hpp"

namespace runner {

DescriptionTerminal::DescriptionTerminal(TerminalDescription description, OutputSink sink)
    : description_(std::move(description)), out_(std::move(sink)) {
  const auto colours = description_.number("colors");
  if (colours && description_.string("setaf") && description_.string("setab")) {
    colour_count_ = static_cast<unsigned>(*colours);
  }
}

platform::Status DescriptionTerminal::set_foreground(unsigned colour) {
  // With 8 colours, 12 becomes 4; with 16 it stays 12. With 0 it also becomes 4, which the next
  // check drops.
  if (colour >= colour_count_ && colour >= 8 && colour < 16) colour -= 8;
  if (colour >= colour_count_) return {};
  const TerminfoParam param = static_cast<std::int32_t>(colour);
  // The dereference relies on the constructor: colour_count_ is above 0 only if setaf was found.
  return write_expanded(*description_.string("setaf"), {&param, 1});
}

platform::Status DescriptionTerminal::reset_colours() {
  for (const char* name : {"sgr0", "sgr", "op"}) {
    if (const auto* capability = description_.string(name)) return write_expanded(*capability, {});
  }
  return {};
}

platform::Status DescriptionTerminal::write_expanded(const std::string& capability,
                                                     std::span<const TerminfoParam> params) {
  // statics_ outlives the call, so a variable set by %PA in one capability can be read by a later
  // one.
  auto bytes = expand_parameters(capability, params, statics_);
  if (!bytes) return bytes.error();
  return out_.write(bytes.value());
}

TerminalDescription mintty_description() {
  TerminalDescription d;
  d.names = {"cygwin"};
  d.numbers = {{"colors", 8}};
  d.strings = {{"sgr0", "\x1b[0m"}, {"bold", "\x1b[1m"}, {"setaf", "\x1b[3%p1%dm"}, {"setab", "\x1b[4%p1%dm"}};
  return d;
}

}  // namespace runner
