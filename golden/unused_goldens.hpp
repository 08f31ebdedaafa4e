#pragma once
// JUX_UNUSED_GOLDENS: after a run that can tell, the golden files that no
// test read. Only a run of the whole suite in which every test ran to its
// end and passed can tell; any other gets a line saying why nothing was
// judged. Nothing is ever deleted.

#include <filesystem>

#include "runner/core/run_hooks.hpp"

namespace golden {

// Notes that a test reads (or writes) the golden file at `path`. Any thread.
void note_golden_read(const std::filesystem::path& path);

// The line after the summary; with "fail", an unused file fails the run.
// Nothing without the setting.
runner::RunEndNote unused_goldens_note(const runner::RunEnd& run);

}  // namespace golden
