#pragma once
// JSON string escaping for the machine-readable report.

#include <string>
#include <string_view>

namespace runner {

// Copies `text` byte for byte, except: `"` and `\` get a backslash; 0x08,
// 0x09, 0x0A, 0x0C, 0x0D become \b \t \n \f \r; every other byte below 0x20
// and 0x7F become \u00xx with lower-case hex. Bytes from 0x80 up (UTF-8
// sequences) are copied unchanged.
std::string json_escape(std::string_view text);

// The same, appended to `out`, so a whole line can be built in one buffer.
void append_json_escaped(std::string& out, std::string_view text);

}  // namespace runner
