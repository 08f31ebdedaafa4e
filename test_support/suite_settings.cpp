#include "test_support/suite_settings.hpp"

#include "golden/golden_workflow.hpp"
#include "runner/cli/env_settings.hpp"
#include "tests/jux_suite.hpp"

namespace test_support {

const std::vector<runner::SettingInfo>& golden_jux_settings() {
  // The settings view the suite description that the workflow holds. The
  // root changes nothing that they say.
  static golden::Workflow workflow(jux::jux_suite({}));
  static const std::vector<runner::SettingInfo> settings =
      runner::env_settings::run_settings(workflow.hooks().settings);
  return settings;
}

}  // namespace test_support
