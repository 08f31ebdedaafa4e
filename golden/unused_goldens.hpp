#pragma once
// JUX_UNUSED_GOLDENS: after a run that can tell, the golden files that no
// test read. Only a run of the whole suite in which every test ran to its
// end and passed can tell; any other gets a line saying why nothing was
// judged. Nothing is ever deleted.

#include "golden/golden_run.hpp"
#include "runner/core/run_hooks.hpp"

namespace golden {

// The line after the summary; with "fail", an unused file fails the run.
// Nothing without the setting.
runner::RunEndNote unused_goldens_note(const GoldenRun& run, const runner::RunEnd& end);

}  // namespace golden
