#pragma once
// The one frame through which every test body runs. A short stack trace keeps
// only the frames above it: the body's own calls.

#include <optional>
#include <string>

#include "runner/core/test_entry.hpp"

namespace runner {

// Calls the body. Never inlined and never a tail call, so it always stands on
// the stack below the body.
std::optional<std::string> invoke_test_body(const TestBody& body);

// Whether a function starting at `symbol_start` is invoke_test_body.
bool is_body_frame(const void* symbol_start);

}  // namespace runner
