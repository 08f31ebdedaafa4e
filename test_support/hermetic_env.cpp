/*
 * Joins the declared settings' names and the synthetic table's names into one list.
 */
#include "test_support/hermetic_env.hpp"

#include "runner/synthetic/synthetic_variables.hpp"
#include "test_support/suite_settings.hpp"

namespace test_support {

const std::vector<std::string>& suite_variables() {
  // Built once, on the first call; later calls return the same list.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const runner::SettingInfo& setting : golden_jux_settings()) all.emplace_back(setting.name);
    all.insert(all.end(), synthetic::kVariables.begin(), synthetic::kVariables.end());
    return all;
  }();
  return names;
}

}  // namespace test_support
