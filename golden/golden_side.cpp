/*
 * Gives the runner a failed golden comparison to show side by side, followed by the tool's two
 * outputs, using a GoldenSide built beforehand from the run and the case.
 */
#include "golden/golden_side.hpp"

#include <array>
#include <utility>

#include "runner/runner.hpp"
#include "text/debug_form.hpp"

namespace golden {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kTitles = {{
    {".exitcode", "exit code"},
    {".stdout", "standard output"},
    {".stderr", "standard error"},
}};

std::string_view title_of(std::string_view extension) {
  for (const auto& [ext, title] : kTitles)
    if (ext == extension) return title;
  // An unlisted extension is its own title, a view of the caller's text that must stay alive as
  // long.
  return extension;
}

}  // namespace

// Joins the path itself rather than through GoldenRun::golden_file, so describing a comparison
// does not note the file as read.
GoldenSide::GoldenSide(const GoldenRun& run, std::string_view golden_case, std::string_view extension,
                       const platform::CapturedRun& out)
    : title(title_of(extension)),
      path(text::display_path(run.suite().golden_dir / (std::string(golden_case) + std::string(extension)))),
      out(out) {}

void attach_golden_side(const GoldenSide& side, std::string_view golden, std::string_view actual, bool values) {
  runner::attach_comparison({side.title, "golden", side.path, golden, actual, values});
  runner::attach_output("standard output of the tool", side.out.stdout_bytes.view());
  runner::attach_output("standard error of the tool", side.out.stderr_bytes.view());
}

}  // namespace golden
