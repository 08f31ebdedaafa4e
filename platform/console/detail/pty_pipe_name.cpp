/*
 * Judges a pipe by the text after its last backslash: `\msys-1-pty0` gives `msys-1-pty0`, which
 * matches.
 */
#include "platform/console/detail/pty_pipe_name.hpp"

namespace platform {
bool is_pty_pipe_name(std::string_view name) {
  const std::size_t slash = name.rfind('\\');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  return (last.starts_with("msys-") || last.starts_with("cygwin-")) && last.find("-pty") != std::string_view::npos;
}
}  // namespace platform
