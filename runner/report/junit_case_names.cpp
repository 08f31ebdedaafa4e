#include "runner/report/junit_case_names.hpp"

namespace runner {
namespace {

// The class name of unit tests at the top level of the program.
constexpr std::string_view kTopLevelClass = "main";

std::string_view trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

CaseNames case_names(std::string_view name, TestKind kind) {
  switch (kind) {
    case TestKind::Integration: return {"integration", name};
    case TestKind::Unit: {
      const auto last = name.rfind("::");
      if (last == std::string_view::npos) return {kTopLevelClass, name};
      return {name.substr(0, last), name.substr(last + 2)};
    }
    case TestKind::Doc: {
      const auto dash = name.find(" - ");
      // Without the separator there is no class to take: the whole name is the test.
      if (dash == std::string_view::npos) return {"", trim(name)};
      return {trim(name.substr(0, dash)), trim(name.substr(dash + 3))};
    }
    case TestKind::Unknown: break;
  }
  return {"unknown", name};
}

}  // namespace runner
