/*
 * Writes one line naming the flaky tests, or nothing when there are none. The names arrive by
 * value, so sorting them leaves the caller's list alone.
 */
#include "runner/report/flaky_tests.hpp"

#include <algorithm>

#include "runner/report/write_text.hpp"

namespace runner {

platform::Status write_flaky_tests(Terminal& terminal, std::vector<std::string> names) {
  if (names.empty()) return {};
  std::sort(names.begin(), names.end());
  std::string line = std::to_string(names.size()) + (names.size() == 1 ? " flaky test" : " flaky tests") +
                     " passed on a retry: ";
  for (std::size_t i = 0; i < names.size(); ++i) line += (i == 0 ? "" : ", ") + names[i];
  line += "\n\n";
  return write_plain(terminal, line);
}

}  // namespace runner
