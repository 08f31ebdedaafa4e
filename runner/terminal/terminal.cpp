/*
 * Passes the terminal question to the platform layer on each call.
 */
#include "runner/terminal/terminal.hpp"

#include "platform/console/console.hpp"

namespace runner {

bool is_terminal() { return platform::stdout_is_terminal(); }

}  // namespace runner
