#include "tests/jux_suite.hpp"

#include <cstdio>

#include "golden/slashed_path.hpp"
#include "platform/files/os_string.hpp"

namespace jux {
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

// HOME, USERPROFILE, KVO_HOME, JUX and LIVE, in this order.
golden::ToolEnvironment tool_environment(const std::filesystem::path& home, const std::filesystem::path& tool) {
  const std::string slashed_tool = golden::slashed(tool);
  return {
      {"HOME", platform::os_string(home)},
      {"USERPROFILE", platform::os_string(home)},
      {"KVO_HOME", platform::os_string(home / ".kvo")},
      {"JUX", slashed_tool},
      {"LIVE", slashed_tool + " live"},
  };
}

}  // namespace

std::string settings_text(std::string_view slashed_tool) {
  std::string p = json_string_body(slashed_tool);
  return R"({"env":{"JUX":")" + p + R"(","LIVE":")" + p + R"( live"},"hooks":{}})";
}

golden::SuiteDescription jux_suite(const std::filesystem::path& root) {
  std::filesystem::path tool = golden::executable(root / "target" / "debug" / "jux");
  std::string settings = settings_text(golden::slashed(tool));
  return {
      .root = root,
      .golden_dir = root / "tests/golden/jux",
      .default_tool = std::move(tool),
      .tool_variable = "JUX_BINARY",
      .tool_environment = tool_environment,
      .home_files = {{".claude/settings.json", std::move(settings)}},
      .test_prefix = "golden_",
  };
}

}  // namespace jux
