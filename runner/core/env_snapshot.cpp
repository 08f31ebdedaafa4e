/*
 * Keeps one map entry per declared setting, filled from the process environment or from given
 * values, and looks values up by name. Both ways of building go through declare(), so an entry
 * without a value means unset, while a missing entry means undeclared and throws.
 */
#include "runner/core/env_snapshot.hpp"

#include <stdexcept>

#include "platform/this_process/env.hpp"

namespace runner {

EnvSnapshot EnvSnapshot::of_process(std::span<const SettingInfo> settings) {
  EnvSnapshot snapshot;
  for (const SettingInfo& setting : settings)
    snapshot.declare(setting.name) = platform::env_var(std::string(setting.name).c_str());
  return snapshot;
}

EnvSnapshot::EnvSnapshot(std::span<const SettingInfo> settings, const std::map<std::string, std::string>& values) {
  // All names go in first, so the loop below can tell an undeclared name from an unset one.
  for (const SettingInfo& setting : settings) declare(setting.name);
  for (const auto& [name, value] : values) {
    auto found = values_.find(name);
    if (found == values_.end()) throw std::logic_error("a value for " + name + ", which no setting declares");
    found->second = value;
  }
}

EnvValue& EnvSnapshot::declare(std::string_view name) {
  auto [at, added] = values_.try_emplace(std::string(name));
  if (!added) throw std::logic_error("the setting " + std::string(name) + " is declared twice");
  return at->second;
}

const EnvValue& EnvSnapshot::value(std::string_view name) const {
  auto found = values_.find(name);
  if (found == values_.end()) throw std::logic_error("the setting " + std::string(name) + " is read but not declared");
  return found->second;
}

}  // namespace runner
