/*
 * Picks the back end for standard output from the environment, trying the most specific source
 * first. Callers get a Terminal they own and needn't know which kind it is.
 */
#include "runner/terminal/make_terminal.hpp"

#include "platform/this_process/env.hpp"
#include "runner/terminal/console_terminal.hpp"
#include "runner/terminal/description_terminal.hpp"
#include "runner/terminal/line_buffer.hpp"
#include "runner/terminal/terminfo/terminfo_search.hpp"
#include "text/utf8.hpp"

namespace runner {
namespace {
class PlainTerminal final : public Terminal {
 public:
  platform::Status write(std::string_view bytes) override { return out_.write(bytes); }
  platform::Status flush() override { return out_.flush(); }
  // Colour calls succeed without writing, so a report can make them whether or not it is coloured.
  platform::Status set_foreground(unsigned) override { return {}; }
  platform::Status reset_colours() override { return {}; }

 private:
  LineBuffer out_{stdout_sink()};
};
}  // namespace

// TERM's description, else the built-in one under mintty, else the console.
// A missing or unreadable description is never an error.
std::unique_ptr<Terminal> make_terminal() {
  const auto term = platform::env_var("TERM");
  if (!term || !text::is_valid_utf8(*term)) return std::make_unique<ConsoleTerminal>();
  if (auto description = load_terminal_description(*term, TerminfoSearch::from_environment())) {
    return std::make_unique<DescriptionTerminal>(std::move(*description));
  }
  // Reached only when TERM is valid UTF-8 but its description did not load. With TERM unset the
  // console terminal has already been returned, even under mintty.
  if (platform::env_var("MSYSCON") == "mintty.exe") {
    return std::make_unique<DescriptionTerminal>(mintty_description());
  }
  return std::make_unique<ConsoleTerminal>();
}

std::unique_ptr<Terminal> make_plain_terminal() { return std::make_unique<PlainTerminal>(); }

}  // namespace runner
