#pragma once
// What a failed comparison with a golden file shows beside its message in a
// report that shows more than text (the HTML page): the golden and the actual
// value side by side, the golden file's path, and what the tool printed.

#include <filesystem>
#include <string>
#include <string_view>

#include "golden/golden_run.hpp"
#include "platform/process/command.hpp"

namespace golden {

// The golden file of a comparison and the tool run it is held against; it
// refers to the run, which must outlive it.
struct GoldenSide {
  // `extension` is the golden file's: ".exitcode", ".stdout" or ".stderr".
  GoldenSide(const GoldenRun& run, std::string_view golden_case, std::string_view extension,
             const platform::CapturedRun& out);

  std::string_view title;  // what the file holds: "exit code", "standard output", "standard error"
  std::string path;        // the golden file's, as the failure messages show paths
  const platform::CapturedRun& out;
};

// Attaches the comparison of `golden` with `actual` and the tool's two
// outputs to the failure about to be reported (runner/failure/attach.hpp).
// `values`: two short values (exit codes), rather than two texts.
void attach_golden_side(const GoldenSide& side, std::string_view golden, std::string_view actual, bool values);

}  // namespace golden
