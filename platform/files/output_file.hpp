#pragma once
// A file written unbuffered: every write goes straight to the system.

#include <filesystem>
#include <string_view>
#include <utility>

#include "platform/errors/io_error.hpp"
#include "platform/files/handle_io.hpp"
#include "platform/handle.hpp"

namespace platform {

class OutputFile {
 public:
  // Creates the file, or empties an existing one.
  static Result<OutputFile> create(const std::filesystem::path& path);

  Status write(std::string_view bytes) { return write_all(file_.get(), bytes); }

 private:
  explicit OutputFile(Handle file) : file_(std::move(file)) {}
  Handle file_;
};

}  // namespace platform
