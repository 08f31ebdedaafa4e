#include "runner/terminal/line_buffer.hpp"

#include "platform/console/output.hpp"

namespace runner {

OutputSink stdout_sink() {
  return [](std::string_view bytes) { return platform::write_all(platform::Stream::Out, bytes); };
}

LineBuffer::~LineBuffer() { (void)flush(); }

platform::Status LineBuffer::write(std::string_view bytes) {
  const auto line_end = bytes.rfind('\n');
  if (line_end == std::string_view::npos || !held_.empty()) {
    held_.append(bytes);
    if (line_end == std::string_view::npos) return {};
    return drain(held_.size() - (bytes.size() - line_end - 1));
  }
  // Nothing held: the whole lines go out from `bytes` itself, so a large
  // write (a failure's captured output) is never copied.
  platform::Status status = sink_(bytes.substr(0, line_end + 1));
  held_.assign(bytes.substr(line_end + 1));
  return status;
}

platform::Status LineBuffer::flush() { return drain(held_.size()); }

// Writes the first `count` held bytes; on an error they are dropped, so
// nothing is written twice.
platform::Status LineBuffer::drain(std::size_t count) {
  if (count == 0) return {};
  auto status = sink_(std::string_view(held_).substr(0, count));
  held_.erase(0, count);
  return status;
}

}  // namespace runner
