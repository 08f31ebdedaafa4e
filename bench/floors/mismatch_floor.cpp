// The mismatch floor: a standard output of OUTPUT_BYTES ("y\n" lines) held
// once, and the failure message of its comparison with a short golden made
// once, both sides in their debug form ("[121, 10, ...]"), then written to
// standard output. No runner, no tool, no report.
//
//   mismatch_floor OUTPUT_BYTES
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::size_t decimal_size(unsigned char byte) { return byte >= 100 ? 3 : byte >= 10 ? 2 : 1; }

// "[b0, b1, ...]" with each byte in decimal, made in one piece of memory.
void append_debug_bytes(std::string& out, std::string_view bytes) {
  out += '[';
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out += ", ";
    char digits[3];
    int count = 0;
    for (unsigned value = static_cast<unsigned char>(bytes[i]); count == 0 || value != 0; value /= 10) {
      digits[count++] = static_cast<char>('0' + value % 10);
    }
    while (count > 0) out += digits[--count];
  }
  out += ']';
}

std::size_t debug_bytes_size(std::string_view bytes) {
  std::size_t size = 2 + (bytes.empty() ? 0 : 2 * (bytes.size() - 1));
  for (char c : bytes) size += decimal_size(static_cast<unsigned char>(c));
  return size;
}

bool write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: mismatch_floor OUTPUT_BYTES\n", stderr);
    return 2;
  }
  std::string output(std::strtoull(argv[1], nullptr, 10), 'y');
  for (std::size_t i = 1; i < output.size(); i += 2) output[i] = '\n';
  const std::string_view golden = "listeners: 0\n";
  constexpr std::string_view head = "assertion `left == right` failed\n  left: ", middle = "\n right: ";
  std::string message;
  message.reserve(head.size() + debug_bytes_size(output) + middle.size() + debug_bytes_size(golden));
  message += head;
  append_debug_bytes(message, output);
  message += middle;
  append_debug_bytes(message, golden);
  return write_all(message) ? 0 : 1;
}
