#include "golden/unused_goldens.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/files/dir_entries.hpp"
#include "text/debug_form.hpp"

namespace golden {
namespace {
std::string not_judged(std::string_view why) { return "unused golden files not judged: " + std::string(why) + "\n\n"; }

// Why this run cannot tell a file that no test needs from one that a test
// left out did not reach; empty when it can.
std::string_view why_not_judged(const runner::RunEnd& run) {
  if (run.selected != run.suite_size || run.filtered_out != 0 || run.ignored != 0) {
    return "not every test of the suite ran (filters, skips or shards)";
  }
  if (run.passed != run.suite_size) return "not every test passed";
  return {};
}
}  // namespace

runner::RunEndNote unused_goldens_note(const GoldenRun& run, const runner::RunEnd& end) {
  const UnusedGoldens mode = run.settings().unused;
  if (mode == UnusedGoldens::Off) return {};
  if (std::string_view why = why_not_judged(end); !why.empty()) return {not_judged(why)};

  const std::filesystem::path& dir = run.suite().golden_dir;
  auto entries = platform::dir_entries(dir);
  if (!entries) return {not_judged("cannot list " + text::display_path(dir) + ": " + entries.error().display())};
  std::vector<std::string> unused;
  const std::set<std::filesystem::path> read = run.goldens_read();
  for (const auto& entry : entries.value()) {
    // Scenario files are the tests themselves; of the folders only a
    // scenario's home tree is a golden.
    if (entry.name.extension() == ".toml") continue;
    if (entry.is_dir && entry.name.extension() != ".home") continue;
    if (!read.contains(entry.name)) unused.push_back(text::display_path(dir / entry.name));
  }
  if (unused.empty()) return {};
  std::sort(unused.begin(), unused.end());
  std::string line = std::to_string(unused.size()) + (unused.size() == 1 ? " unused golden file: " : " unused golden files: ");
  for (std::size_t i = 0; i < unused.size(); ++i) line += (i == 0 ? "" : ", ") + unused[i];
  return {line + "\n\n", mode == UnusedGoldens::Fail};
}

}  // namespace golden
