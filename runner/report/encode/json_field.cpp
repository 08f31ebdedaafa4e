#include "runner/report/encode/json_field.hpp"

#include "runner/report/encode/json_escape.hpp"
#include "text/utf8.hpp"

namespace runner {

void append_json_string(std::string& line, std::string_view key, std::string_view value) {
  line += ", \"";
  line += key;
  line += "\": \"";
  // Escaping copies bytes from 0x80 up as they are; a value that is not
  // UTF-8 (a name or message made of raw bytes) would make the line
  // unreadable as JSON, so its ill-formed parts become U+FFFD first.
  if (text::is_valid_utf8(value)) append_json_escaped(line, value);
  else append_json_escaped(line, text::decode_lossy(value));
  line += '"';
}

void append_json_number(std::string& line, std::string_view key, std::size_t value) {
  line += ", \"";
  line += key;
  line += "\": ";
  line += std::to_string(value);
}

}  // namespace runner
