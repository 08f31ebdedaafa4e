#include "runner/report/encode/json_field.hpp"

#include "runner/report/encode/json_escape.hpp"

namespace runner {

void append_json_string(std::string& line, std::string_view key, std::string_view value) {
  line += ", \"";
  line += key;
  line += "\": \"";
  append_json_escaped(line, value);
  line += '"';
}

void append_json_number(std::string& line, std::string_view key, std::size_t value) {
  line += ", \"";
  line += key;
  line += "\": ";
  line += std::to_string(value);
}

}  // namespace runner
