/*
 * Adds the newline before writing, so text and line end share one write.
 */
#include "runner/report/json_line.hpp"

#include "base/try.hpp"

namespace runner {

platform::Status write_json_line(Terminal& terminal, std::string line) {
  line += '\n';
  JUX_TRY(terminal.write(line));
  return terminal.flush();
}

}  // namespace runner
