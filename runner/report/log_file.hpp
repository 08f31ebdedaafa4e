#pragma once
// The --logfile file: one line per finished test (and the listing's lines).

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/errors/io_error.hpp"
#include "platform/files/output_file.hpp"
#include "runner/core/events.hpp"
#include "runner/core/options.hpp"

namespace runner {

class LogFile {
 public:
  // Creates the file, emptying an existing one.
  static platform::Result<LogFile> create(const std::filesystem::path& path);

  // Appends the bytes at once, unbuffered.
  platform::Status write(std::string_view bytes) { return file_.write(bytes); }

  // "<result word> <name>[ <0.123s>]\n" for a finished test.
  platform::Status write_result(const FinishedTest& finished);

 private:
  explicit LogFile(platform::OutputFile file) : file_(std::move(file)) {}
  platform::OutputFile file_;
};

// The run's --logfile, created empty; none without the option.
platform::Result<std::optional<LogFile>> open_log_file(const RunOptions& options);

}  // namespace runner
