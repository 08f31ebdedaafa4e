// Writes argv[1] bytes to standard output and argv[2] bytes to standard
// error, alternating in 64 KiB pieces: byte i of each stream is 'a' + i % 26.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
void put(int fd, std::size_t& written, std::size_t total) {
  static std::string pattern = [] {
    std::string p;
    for (int i = 0; i < 26 * 2521; ++i) p.push_back(static_cast<char>('a' + i % 26));  // 65546 bytes
    return p;
  }();
  std::size_t n = std::min<std::size_t>(65520, total - written);  // a multiple of 26
  const char* at = pattern.data();
  while (n > 0) {
    ssize_t w = ::write(fd, at, n);
    if (w <= 0) std::exit(3);
    at += w;
    n -= static_cast<std::size_t>(w);
    written += static_cast<std::size_t>(w);
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::size_t out_total = std::strtoull(argv[1], nullptr, 10), err_total = std::strtoull(argv[2], nullptr, 10);
  std::size_t out = 0, err = 0;
  while (out < out_total || err < err_total) {
    if (out < out_total) put(1, out, out_total);
    if (err < err_total) put(2, err, err_total);
  }
  return 0;
}
