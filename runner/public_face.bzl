"""The runner's public face: the headers that a suite built on the runner
(runner/synthetic/, golden/, tests/) includes, and every runner header that
those include in turn. The layer check holds every include from above the
runner to them; the CMake build lets the parts above see only these, and
BUILD.bazel exports them from //:jux_runner. One quoted path a line."""

RUNNER_PUBLIC_FACE = [
    "runner/runner.hpp",
    "runner/cli/env_settings.hpp",
    "runner/core/env_setting.hpp",
    "runner/core/env_snapshot.hpp",
    "runner/core/attachments.hpp",
    "runner/core/made_message.hpp",
    "runner/core/options.hpp",
    "runner/core/run_failure.hpp",
    "runner/core/run_hooks.hpp",
    "runner/core/runner_stop.hpp",
    "runner/core/test_entry.hpp",
    "runner/core/test_failure.hpp",
    "runner/core/text_marks.hpp",
    "runner/failure/attach.hpp",
    "runner/failure/body_failure.hpp",
    "runner/failure/capture.hpp",
]
