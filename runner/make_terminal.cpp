// Placeholder: an uncoloured terminal; replaced by the full terminal code.
#include <unistd.h>

#include "platform/output.hpp"
#include "runner/terminal.hpp"

namespace runner {
namespace {
class PlainTerminal final : public Terminal {
 public:
  platform::Status write(std::string_view bytes) override { return platform::write_all(platform::Stream::Out, bytes); }
  platform::Status flush() override { return {}; }
  platform::Status set_foreground(unsigned) override { return {}; }
  platform::Status reset_colours() override { return {}; }
};
}  // namespace
std::unique_ptr<Terminal> make_terminal() { return std::make_unique<PlainTerminal>(); }
bool is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }
}  // namespace runner
