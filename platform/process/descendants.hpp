#pragma once
// Everything that the programs this process starts leave running: descendants
// that outlive their parents, also those that left the process group or the
// session of the program that started them.

namespace platform {

// From now on a descendant whose parent ends becomes a child of this process
// (POSIX: a child subreaper), so that the end of the run can still find it;
// it is not reaped before then. On Windows the job objects of tool runs hold
// every descendant already, and this does nothing. Once, at the run's start.
void adopt_orphaned_descendants();

// Kills every child of this process, each with the process group it leads,
// and reaps them, until none is left: each one's orphans are adopted before
// it can be reaped, so the whole tree goes, level by level. A child that
// cannot be signalled (another user's) is left running, not waited for. Other threads
// waiting for a child of their own then find it gone. Async-signal-safe. On
// Windows nothing: ending the job objects ends the trees.
void end_descendants() noexcept;

}  // namespace platform
