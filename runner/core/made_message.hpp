#pragma once
// A failure message too large to be made twice (the debug forms of whole
// outputs), made where it is written instead of being handed over whole.

#include <cstddef>
#include <functional>
#include <string>

namespace runner {

struct MadeMessage {
  std::size_t size = 0;
  // Appends exactly `size` bytes to `out`, which has room for them.
  std::function<void(std::string& out)> append;
  // What the failure says instead when not even one copy can be had.
  std::string too_large;
};

}  // namespace runner
