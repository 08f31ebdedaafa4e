#pragma once
// A file written unbuffered: every write goes straight to the system.

#include <filesystem>
#include <string_view>

#include "platform/io_error.hpp"

namespace platform {

class OutputFile {
 public:
  // Creates the file, or empties an existing one.
  static Result<OutputFile> create(const std::filesystem::path& path);

  OutputFile(OutputFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  Status write(std::string_view bytes);

 private:
  explicit OutputFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace platform
