#pragma once
// A file written unbuffered: every write goes straight to the system.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/errors/io_error.hpp"

namespace platform {

class OutputFile {
 public:
  // Creates the file, or empties an existing one.
  static Result<OutputFile> create(const std::filesystem::path& path);

  OutputFile(OutputFile&& other) noexcept : file_(other.file_) { other.file_ = kClosed; }
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  Status write(std::string_view bytes);

 private:
  // A descriptor on POSIX, a handle on Windows; -1 is neither.
  static constexpr std::intptr_t kClosed = -1;
  explicit OutputFile(std::intptr_t file) : file_(file) {}
  std::intptr_t file_ = kClosed;
};

}  // namespace platform
