/*
 * Formats finished tests as log lines and opens the file they go to. Each line is built whole from
 * the outcome, the name and, if measured, the time, then passed to a single write. Opening goes
 * through LogFile::create, since the constructor is private, so a LogFile starts out with an
 * opened file.
 */
#include "runner/report/log_file.hpp"

#include <string>

#include "runner/report/encode/seconds_text.hpp"

namespace runner {
namespace {
using Kind = TestOutcome::Kind;

std::string result_word(const FinishedTest& finished) {
  switch (finished.outcome.kind) {
    case Kind::Passed: return "ok";
    case Kind::Failed: return "failed";
    case Kind::FailedWithMessage: return "failed: " + finished.outcome.message;
    case Kind::TimeLimitExceeded: return "failed (time limit exceeded)";
    case Kind::Ignored:
      if (finished.entry.ignore_message) return "ignored: " + std::string(*finished.entry.ignore_message);
      return "ignored";
  }
  // Reached only by a value outside the enumerators.
  return {};
}
}  // namespace

platform::Result<LogFile> LogFile::create(const std::filesystem::path& path) {
  auto file = platform::OutputFile::create(path);
  if (!file) return file.error();
  return LogFile(std::move(file).value());
}

platform::Result<std::optional<LogFile>> open_log_file(const RunOptions& options) {
  // Success with an empty optional means that no log was requested; a log that was requested but
  // cannot be created is an error.
  if (!options.log_file) return std::optional<LogFile>();
  auto created = LogFile::create(*options.log_file);
  if (!created) return created.error();
  return std::optional<LogFile>(std::move(created).value());
}

platform::Status LogFile::write_result(const FinishedTest& finished) {
  std::string line = result_word(finished) + " " + std::string(finished.entry.name);
  // 123 ms gives "ok a::b <0.123s>"; an unmeasured test ends after its name.
  if (finished.exec_time) line += " <" + seconds_text_fixed(*finished.exec_time, 3) + "s>";
  return write(line + "\n");
}

}  // namespace runner
