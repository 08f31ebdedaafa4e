/*
 * Copies this process's variables into a map without the suite's own, then applies the changes,
 * which may bring a hidden name back.
 */
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "test_support/hermetic_env.hpp"

extern char** environ;

namespace test_support {

std::vector<std::string> hermetic_environment(const EnvChanges& changes) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    // Split at the first "=": "A=b=c" gives name A and value "b=c".
    const auto eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string name(entry.substr(0, eq));
    const auto& hidden = suite_variables();
    if (std::find(hidden.begin(), hidden.end(), name) != hidden.end()) continue;
    env[name] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value) env[name] = *value;
    else env.erase(name);
  }
  std::vector<std::string> out;
  // The map yields each name once, in name order.
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

}  // namespace test_support
