/*
 * Turns the colour mode into a yes or no; standard output is queried only for Auto with capture
 * on.
 */
#include "runner/terminal/color_in_effect.hpp"

#include "runner/terminal/terminal.hpp"

namespace runner {

bool color_in_effect(const RunOptions& options) {
  switch (options.color) {
    case ColorMode::Always: return true;
    case ColorMode::Never: return false;
    case ColorMode::Auto: break;
  }
  return !options.no_capture && is_terminal();
}

}  // namespace runner
