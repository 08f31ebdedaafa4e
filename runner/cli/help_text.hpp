#pragma once
#include <string>
#include <string_view>

namespace runner {
// The whole help text that write_help writes.
std::string help_text(std::string_view program_name);
}  // namespace runner
