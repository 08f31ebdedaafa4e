#pragma once
// The one script form that the golden suite hands bash:
//   echo '<text>' | <tool> <arg>...
// with the tool "$0" (the name after the script), a plain word or
// single-quoted ('\'' for a quote inside), and the arguments plain words.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bash_standin {

struct Pipeline {
  std::string input;  // the echoed text and its line feed
  std::string tool;
  std::vector<std::string> args;
};

// Nothing when the script has another form, or names "$0" without `name`.
std::optional<Pipeline> parse_pipeline(std::string_view script, const std::optional<std::string>& name = {});

}  // namespace bash_standin
