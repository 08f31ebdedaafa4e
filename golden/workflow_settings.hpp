#pragma once
// The golden workflow's settings, each declared once: blessing, diffs, the
// time limit of tool runs, where failed comparisons leave their actual
// values, whether unused golden files are judged, and interactive review.
// Parsed once, when a run starts, before any test body; a bad value stops
// the run.

#include <chrono>
#include <filesystem>
#include <optional>

#include "base/result.hpp"
#include "runner/cli/env_settings.hpp"
#include "runner/core/env_setting.hpp"
#include "runner/core/env_snapshot.hpp"
#include "runner/core/run_failure.hpp"

namespace golden {

enum class UnusedGoldens { Off, Warn, Fail };

// Absent, "warn" or "fail".
runner::Stoppable<UnusedGoldens> unused_goldens(const runner::SettingInfo& setting, const runner::EnvValue& value);

inline constexpr std::string_view kGoldenLibrary = "golden library";

inline constexpr runner::EnvSetting<runner::Stoppable<bool>> kBless{
    {"JUX_BLESS", "0 or 1",
     "`1`: a failed exit-code or output comparison writes the actual value into the golden file (below)",
     kGoldenLibrary},
    runner::env_settings::on_off};
inline constexpr runner::EnvSetting<runner::Stoppable<bool>> kDiff{
    {"JUX_DIFF", "0 or 1",
     "`1`: a failed output comparison also shows a line diff of golden against actual (below); on a colour "
     "terminal the changed characters within a line are highlighted",
     kGoldenLibrary},
    runner::env_settings::on_off};
inline constexpr runner::EnvSetting<runner::Stoppable<bool>> kReview{
    {"JUX_REVIEW", "0 or 1",
     "`1`: after the summary of a pretty or terse run on a terminal, ask about each differing golden file in turn "
     "(below); not with `JUX_BLESS`",
     kGoldenLibrary},
    runner::env_settings::on_off};
inline constexpr runner::EnvSetting<runner::Stoppable<std::optional<std::chrono::nanoseconds>>> kToolTimeout{
    {"JUX_TOOL_TIMEOUT", "a positive number of seconds",
     "how long each tool run may take (`30`, `2.5`) before its processes are ended", kGoldenLibrary},
    runner::env_settings::positive_seconds};
inline constexpr runner::EnvSetting<runner::Stoppable<std::optional<std::filesystem::path>>> kActualDir{
    {"JUX_ACTUAL_DIR", "a folder path",
     "a folder (made when missing) where each failed exit-code or output comparison leaves the actual value under "
     "the golden file's name",
     kGoldenLibrary},
    runner::env_settings::path};
inline constexpr runner::EnvSetting<runner::Stoppable<UnusedGoldens>> kUnusedGoldens{
    {"JUX_UNUSED_GOLDENS", "warn or fail",
     "after a full run in which every test passed, name the golden files that no test read (`fail`: the run fails)",
     kGoldenLibrary},
    unused_goldens};

// In the order of the README's table.
inline constexpr runner::SettingInfo kWorkflowSettings[] = {
    kBless.about, kDiff.about, kReview.about, kToolTimeout.about, kActualDir.about, kUnusedGoldens.about,
};

struct WorkflowSettings {
  bool bless = false;  // write failed golden comparisons' actual values
  bool diff = false;   // add a line diff to a failed output comparison
  std::optional<std::chrono::nanoseconds> tool_timeout;  // none: no limit
  std::optional<std::filesystem::path> actual_dir;
  UnusedGoldens unused = UnusedGoldens::Off;
  bool review = false;
};

// Parses them from the run's snapshot; a bad value stops the run, and so
// does review with bless, which would write every file before it could be
// asked.
base::Result<WorkflowSettings, runner::RunFailure> read_workflow_settings(const runner::EnvSnapshot& env);

}  // namespace golden
