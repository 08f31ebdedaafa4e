#pragma once
// Standard output as the terminals see it: bytes are held up to a line end,
// as in a line-buffered stream, and `flush` writes the rest.

#include <functional>
#include <string>
#include <string_view>

#include "platform/errors/io_error.hpp"

namespace runner {

// Where written bytes end up; every byte or an error.
using OutputSink = std::function<platform::Status(std::string_view)>;

// The process's standard output.
OutputSink stdout_sink();

class LineBuffer {
 public:
  explicit LineBuffer(OutputSink sink) : sink_(std::move(sink)) {}
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer();  // writes what is held, ignoring errors

  // Holds the bytes and writes out everything up to the last line end.
  platform::Status write(std::string_view bytes);
  platform::Status flush();

 private:
  platform::Status drain(std::size_t count);
  OutputSink sink_;
  std::string held_;
};

}  // namespace runner
