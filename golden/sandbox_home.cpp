#include "golden/sandbox_home.hpp"

#include <cstdio>

#include "platform/files/file_io.hpp"

namespace golden {
namespace {

// The settings file is JSON, so a double quote or a control character in the
// path is escaped; every other byte (backslashes cannot occur in a slashed
// path) stands as it is.
std::string json_string_body(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"') {
      out += "\\\"";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool HomePath::exists() const { return platform::path_exists(path_); }

std::string settings_text(std::string_view slashed_tool) {
  std::string p = json_string_body(slashed_tool);
  return R"({"env":{"JUX":")" + p + R"(","LIVE":")" + p + R"( live"},"hooks":{}})";
}

}  // namespace golden
