#pragma once
// The terminals of standard output.

#include <memory>

#include "runner/terminal/terminal.hpp"

namespace runner {

// The terminal for standard output: a terminal description when TERM names
// one (or the built-in one under mintty), else the console back end.
std::unique_ptr<Terminal> make_terminal();
// The terminal for output that is never coloured: the same bytes, with no
// terminal description looked up or read.
std::unique_ptr<Terminal> make_plain_terminal();

}  // namespace runner
