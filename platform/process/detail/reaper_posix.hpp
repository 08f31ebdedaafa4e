#pragma once
// The reaper of one tool run on POSIX: a process of this one's own that is
// the tool's parent and outlives the tool for as long as anything the tool
// started runs, and that ends all of it when it is told to, or when this
// process ends, however it ends (SIGKILL and the OOM killer included).
//
// It is forked from the thread that starts the run, not executed: it makes
// system calls only, on memory prepared before the fork. It leads a process
// group of its own, outside the tool's (a signal to the tool's group never
// reaches it) and outside this process's (nor one sent to this process's
// group). It is the child subreaper of all the tool starts: whatever the
// tool leaves behind, in any group or session, becomes its child, and no
// other run's. It talks to this process over one end of a socket pair, and
// when the other end closes (this process let go of it, or ended) it kills
// every process it has, each with the group it leads, reaps them and exits.

#include <spawn.h>
#include <sys/types.h>

#include <array>
#include <cstdint>

#include "platform/errors/io_error.hpp"
#include "platform/handle.hpp"

namespace platform {

// What the reaper starts the tool with, all made before the fork.
struct ReaperPlan {
  const char* program;
  char* const* argv;
  char* const* envp;
  const posix_spawn_file_actions_t* actions;
  const posix_spawnattr_t* attr;
  // The tool's standard streams (-1: none), which the reaper lets go of
  // once the tool has them.
  int in, out, err;
};

// What the reaper says, one message at a time.
struct ReaperNews {
  enum Kind : std::int32_t {
    Started,     // value: the tool's process id (also its group's)
    NotStarted,  // value: the error number of the start
    Exited,      // the tool has exited: code CLD_EXITED (value: its exit code) or CLD_KILLED/CLD_DUMPED (value: the signal); not reaped before the word Reap
    Done,        // nothing else of the tool runs; the reaper lets go of the channel
    Lingers,     // processes that the tool left run on; the reaper keeps them
  };
  Kind kind;
  std::int32_t code;
  std::int32_t value;
};

// The word this process sends once it no longer needs the exited tool's
// process id: the reaper reaps the tool.
inline constexpr char kReapWord = 'r';

struct Reaper {
  pid_t pid;       // 0 when it is not this process's child (reaper_factory_posix.hpp)
  Handle channel;  // this process's end
};

// Forks the reaper, which starts the tool and says so first of all.
Result<Reaper> fork_reaper(const ReaperPlan& plan);

// For a process just forked from the harness that runs code of its own: the
// harness's signal handlers (its crash report among them) are not its own,
// nor any descriptor but `keep` (of which -1s are skipped).
void leave_the_harness(std::array<int, 4> keep) noexcept;

// Makes the calling process, which runs no other thread and holds no
// descriptor it should not, a reaper: in a group of its own, the child
// subreaper of what it starts, with SIGCHLD blocked; gives the descriptor
// that reads children's ends (-1 when it could not be made).
int become_reaper() noexcept;

// A reaper's keeping of one tool run: it starts the tool and keeps it, and
// what it leaves, until nothing of it is left, and returns (the reaper then
// says Done); when `channel` ends first it ends all of it and exits.
void keep_tool_run(const ReaperPlan& plan, int channel, int children) noexcept;

// What a reaper says when the tool could not be started (an error number),
// and once nothing of the run is left.
void say_not_started(int channel, int error) noexcept;
void say_done(int channel) noexcept;

// Lets go of a reaper: it ends what it still keeps and exits, and this
// returns once it has (a child of this process is also reaped). Both are
// emptied, so that a second call does nothing.
void end_reaper(pid_t& pid, Handle& channel) noexcept;

// One message from the reaper, waiting for it; none when the reaper has
// gone (or the channel failed).
bool read_news(int channel, ReaperNews& news);

}  // namespace platform
