/*
 * Keeps the actual values of golden comparisons in the folder named by the settings, and does
 * nothing when none is set. The folder is prepared first, and trouble there is returned as a run
 * failure. Later writes go through the shared `GoldenRun`, which is told of each success, and the
 * closing line reads its count back from there.
 */
#include "golden/actual_outputs.hpp"

#include <iostream>
#include <memory>

#include "platform/files/file_io.hpp"
#include "text/debug_form.hpp"

namespace golden {
namespace {
platform::IoError at(const std::filesystem::path& path, platform::IoError err) {
  // Read before `err` is moved from below.
  const auto kind = err.kind();
  return platform::IoError::wrapped(kind, std::make_shared<platform::PathError>(path, std::move(err)));
}
}  // namespace

runner::RunStatus prepare_actual_dir(const WorkflowSettings& settings) {
  const auto& dir = settings.actual_dir;
  if (!dir) return {};
  if (auto made = platform::create_dir_all(*dir); !made) return runner::RunFailure(at(*dir, made.error()));
  // Only a file beside this name is made and removed; the name itself is never touched.
  if (auto writable = platform::check_replaceable(*dir / ".jux-write-check"); !writable) {
    return runner::RunFailure(at(*dir, writable.error()));
  }
  return {};
}

void keep_actual(GoldenRun& run, const std::filesystem::path& golden_path, std::string_view bytes) {
  const auto& dir = run.settings().actual_dir;
  if (!dir) return;
  const std::filesystem::path path = *dir / golden_path.filename();
  // A failed write is only printed: it returns before the count is raised and raises no failure of
  // its own.
  if (auto written = platform::replace_file(path, bytes); !written) {
    std::cout << "Failed to write " << text::display_path(path) << ": " << written.error().display() << std::endl;
    return;
  }
  run.note_actual_written(path);
}

std::string actual_dir_line(const GoldenRun& run) {
  const auto& dir = run.settings().actual_dir;
  if (!dir) return {};
  const std::size_t count = run.actual_outputs_written();
  return "wrote " + std::to_string(count) + (count == 1 ? " actual output to " : " actual outputs to ") +
         text::display_path(*dir) + "\n\n";
}

}  // namespace golden
