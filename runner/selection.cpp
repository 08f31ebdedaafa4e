// Placeholder: substring filters only; replaced by the full selection.
#include "runner/selection.hpp"

namespace runner {
std::vector<TestEntry> select_tests(const RunOptions& options, std::span<const TestEntry> table) {
  std::vector<TestEntry> out;
  for (const auto& t : table) {
    // With no filters every test is kept; otherwise one filter found anywhere in the name is
    // enough, matched case-sensitively.
    bool keep = options.filters.empty();
    for (const auto& f : options.filters) keep = keep || t.name.find(f) != std::string_view::npos;
    if (keep) out.push_back(t);
  }
  return out;
}
PreparedRun prepare_run(const RunOptions& options, std::span<const TestEntry> table) {
  PreparedRun run;
  auto selected = select_tests(options, table);
  run.filtered_out = table.size() - selected.size();
  // The index counts selected tests, not table entries: 5 entries with 2 kept give 0 and 1, with
  // filtered_out 3.
  for (std::size_t i = 0; i < selected.size(); ++i) run.tests.push_back({i, selected[i]});
  return run;
}
}  // namespace runner
