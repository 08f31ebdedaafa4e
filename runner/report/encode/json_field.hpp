#pragma once
// Fields of the JSON lines, appended after a first field: ", \"key\": value".

#include <cstddef>
#include <string>
#include <string_view>

namespace runner {

// The value escaped, in double quotes; ill-formed UTF-8 in it becomes U+FFFD.
void append_json_string(std::string& line, std::string_view key, std::string_view value);
// The value in decimal.
void append_json_number(std::string& line, std::string_view key, std::size_t value);

}  // namespace runner
