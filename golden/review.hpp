#pragma once
// JUX_REVIEW: a failed comparison writes nothing; after the summary of a
// pretty or terse run on a terminal, each differing golden file is shown
// with its difference and accepted (written as bless writes it), skipped,
// or the review quit, one key each. Elsewhere nothing is asked and nothing
// written, and one line says so, so that CI never waits on a question.

#include "golden/golden_run.hpp"
#include "runner/core/run_hooks.hpp"

namespace golden {

// Asks about each file noted, in path order, and gives the closing line;
// nothing without the setting or without a file to ask about.
runner::RunEndNote review_after_run(const GoldenRun& run, const runner::RunEnd& end);

}  // namespace golden
