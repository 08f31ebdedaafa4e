#pragma once
// The interface of a --list form: the selected entries one by one, then
// their counts.

#include <cstddef>
#include <string_view>

#include "platform/errors/io_error.hpp"
#include "runner/core/test_entry.hpp"

namespace runner {

struct ListingCounts {
  std::size_t tests = 0;
  std::size_t benchmarks = 0;
  std::size_t ignored = 0;
};

class ListingWriter {
 public:
  virtual ~ListingWriter() = default;
  virtual platform::Status discovery_start() = 0;
  // `kind_word` is "test" or "benchmark".
  virtual platform::Status test_discovered(const TestEntry& entry, std::string_view kind_word) = 0;
  virtual platform::Status discovery_finish(const ListingCounts& counts) = 0;
};

}  // namespace runner
