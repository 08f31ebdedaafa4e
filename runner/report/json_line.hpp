#pragma once
// The lines of the JSON report and listing.

#include <string>

#include "platform/errors/io_error.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {

// Ends `line` and writes it through at once, so that a reader of the stream
// gets each event as a whole line as soon as it happens.
platform::Status write_json_line(Terminal& terminal, std::string line);

}  // namespace runner
