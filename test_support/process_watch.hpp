#pragma once
// Watching the processes that fake tools and test children start, for the
// tests that every process of a tool run is ended.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

// Those of `pids` that have not ended within `grace` (a killed process may
// close its pipes a moment before it ends). A POSIX zombie has ended.
std::vector<std::int64_t> survivors(const std::vector<std::int64_t>& pids,
                                    std::chrono::milliseconds grace = std::chrono::seconds(2));

// The process ids noted in a file, blank-separated; none for a missing file.
std::vector<std::int64_t> noted_pids(const std::filesystem::path& file);

}  // namespace test_support
