// Copies standard input to standard output, then exits.
#include <unistd.h>

int main() {
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(0, buffer, sizeof buffer)) > 0) {
    if (::write(1, buffer, static_cast<size_t>(n)) != n) return 3;
  }
  return n < 0 ? 4 : 0;
}
