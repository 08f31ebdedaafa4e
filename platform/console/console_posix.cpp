#include "platform/console/console.hpp"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {
namespace {
// The terminal's settings while read_key has changed them.
termios g_saved_input{};
std::atomic<bool> g_input_changed{false};
}  // namespace

bool stdout_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

// POSIX terminals take their colours from escape sequences, not attributes.
std::optional<std::uint16_t> console_text_attributes() { return std::nullopt; }

void set_console_text_attributes(std::uint16_t) {}

bool stdin_is_terminal() { return ::isatty(STDIN_FILENO) == 1; }

void discard_typed_input() { (void)::tcflush(STDIN_FILENO, TCIFLUSH); }

std::optional<char32_t> read_key() {
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return std::nullopt;
  termios raw = saved;
  // Without ISIG, Ctrl-C is a key like the others: the caller decides.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g_saved_input = saved;
  g_input_changed.store(true);
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    g_input_changed.store(false);
    return std::nullopt;
  }
  // One read takes what one key sends (a sequence for an arrow).
  unsigned char bytes[16];
  ssize_t n;
  do {
    n = ::read(STDIN_FILENO, bytes, sizeof bytes);
  } while (n < 0 && errno == EINTR);
  restore_terminal_input();
  if (n <= 0) return std::nullopt;
  return n == 1 ? char32_t{bytes[0]} : char32_t{27};
}

void restore_terminal_input() {
  if (g_input_changed.exchange(false)) (void)::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_input);
}

}  // namespace platform
