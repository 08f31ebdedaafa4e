#include "platform/console.hpp"
#include "platform/env.hpp"
#include "runner/console_terminal.hpp"
#include "runner/description_terminal.hpp"
#include "runner/terminal.hpp"
#include "runner/terminfo_search.hpp"
#include "text/utf8.hpp"

namespace runner {

// TERM's description, else the built-in one under mintty, else the console.
// A missing or unreadable description is never an error.
std::unique_ptr<Terminal> make_terminal() {
  const auto term = platform::env_var("TERM");
  if (!term || !text::is_valid_utf8(*term)) return std::make_unique<ConsoleTerminal>();
  if (auto description = load_terminal_description(*term, TerminfoSearch::from_environment())) {
    return std::make_unique<DescriptionTerminal>(std::move(*description));
  }
  if (platform::env_var("MSYSCON") == "mintty.exe") {
    return std::make_unique<DescriptionTerminal>(mintty_description());
  }
  return std::make_unique<ConsoleTerminal>();
}

bool is_terminal() { return platform::stdout_is_terminal(); }

}  // namespace runner
