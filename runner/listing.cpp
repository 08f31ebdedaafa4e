// Placeholder; replaced by the full listing.
#include "runner/listing.hpp"

#include <string>

#include "platform/output.hpp"
#include "runner/selection.hpp"

namespace runner {
platform::Status list_tests(const RunOptions& options, std::span<const TestEntry> table) {
  for (const auto& t : select_tests(options, table)) {
    auto s = platform::write_all(platform::Stream::Out, std::string(t.name) + ": test\n");
    if (!s) return s;
  }
  return {};
}
}  // namespace runner
