#include "runner/failure/body_frame.hpp"

#include "platform/compiler.hpp"

namespace runner {

JUX_NOINLINE std::optional<std::string> invoke_test_body(const TestBody& body) {
  std::optional<std::string> result = body();
  // A store after the call keeps it from becoming a tail call that would
  // take this frame off the stack.
  volatile bool returned = true;
  (void)returned;
  return result;
}

bool is_body_frame(const void* symbol_start) {
  return symbol_start != nullptr && symbol_start == reinterpret_cast<const void*>(&invoke_test_body);
}

}  // namespace runner
