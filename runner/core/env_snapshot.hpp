#pragma once
// The values of the declared settings, read from the environment once, when
// the run starts, and never again: whatever step parses a setting parses
// what the environment held then.

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "runner/core/env_setting.hpp"

namespace runner {

class EnvSnapshot {
 public:
  // This process's values of `settings`, now.
  static EnvSnapshot of_process(std::span<const SettingInfo> settings);

  // `values` for some of `settings`, the others unset: for tests.
  EnvSnapshot(std::span<const SettingInfo> settings, const std::map<std::string, std::string>& values);

  // The value of a declared setting. Asking for one that nobody declared is
  // a fault of the code (std::logic_error): every setting read must be in
  // the tables that the README and the tests' hermetic environment follow.
  const EnvValue& value(std::string_view name) const;

  template <class Parsed>
  Parsed read(const EnvSetting<Parsed>& setting) const {
    return setting.parse(setting.about, value(setting.about.name));
  }

 private:
  EnvSnapshot() = default;
  // Declares `name`; a name declared twice is a fault of the code.
  EnvValue& declare(std::string_view name);

  std::map<std::string, EnvValue, std::less<>> values_;
};

}  // namespace runner
