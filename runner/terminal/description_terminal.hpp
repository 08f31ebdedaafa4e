#pragma once
// The terminal driven through its terminal description: colours are the
// description's own escape sequences.

#include "runner/terminal/line_buffer.hpp"
#include "runner/terminal/terminal.hpp"
#include "runner/terminal/terminfo/terminfo_params.hpp"
#include "runner/terminal/terminfo/terminfo_reader.hpp"

namespace runner {

class DescriptionTerminal final : public Terminal {
 public:
  explicit DescriptionTerminal(TerminalDescription description, OutputSink sink = stdout_sink());

  // "colors" when the description can set both colours (setaf and setab),
  // else 0.
  unsigned colour_count() const { return colour_count_; }

  platform::Status write(std::string_view bytes) override { return out_.write(bytes); }
  platform::Status flush() override { return out_.flush(); }
  // Bright colours (8-15) fall back to their normal forms (0-7) when the
  // terminal has too few colours; a colour still out of range writes nothing.
  platform::Status set_foreground(unsigned colour) override;
  // The first of sgr0, sgr and op; nothing when there is none.
  platform::Status reset_colours() override;

 private:
  platform::Status write_expanded(const std::string& capability, std::span<const TerminfoParam> params);

  TerminalDescription description_;
  unsigned colour_count_ = 0;
  StaticVariables statics_;
  LineBuffer out_;
};

// The description used under mintty when TERM names none: "cygwin" with
// eight ANSI colours.
TerminalDescription mintty_description();

}  // namespace runner
