#pragma once
// What a run asks of the system, under the run sequence that process.cpp
// writes once for both: pipes, starting a program on them in a group of its
// own, waiting for it up to a deadline, ending it at its limit and reaping
// it. Each system implements this in child_process_<system>.cpp.

#include <chrono>
#include <memory>
#include <span>
#include <string_view>

#include "platform/errors/io_error.hpp"
#include "platform/files/temp_dir.hpp"
#include "platform/handle.hpp"
#include "platform/process/command.hpp"

namespace platform {

struct Pipe {
  Handle read;
  Handle write;
};

// A pipe whose ends no child inherits unless they are handed to it. A pipe
// for a child's output may get a larger buffer, for fewer wake-ups.
enum class PipeUse { ChildInput, ChildOutput };
Result<Pipe> make_pipe(PipeUse use);

// A copy of this process's standard output or error to hand to a child;
// invalid when this process has none, and the child then has none either.
enum class OwnStream { Output, Error };
Handle copy_for_child(OwnStream stream);

// Makes a read that waits for data on the pipe whose read end is
// `read_end` return, whoever holds its write end, without touching
// `read_end` itself (another thread is reading it). Nothing on a system
// where ending a program's group closes every write end.
void wake_pipe_reader(NativeHandle read_end) noexcept;

// Writes all of `bytes` to a child's input, whose reader may have gone: an
// error then, never a signal.
Status write_to_child(NativeHandle write_end, std::string_view bytes);

class Child {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `command` with `in`, `out` and `err` as its standard input,
  // output and error and no other handle of this process. It leads a
  // process group (on Windows: a job) of its own, tracked in
  // process_groups.hpp until it is reaped; it starts within the process
  // gate, so that an interruption sees it. On POSIX its parent is a reaper
  // of its own (reaper_posix.hpp), which ends it and all it started when
  // this process ends. Our copies of the three handles are closed on
  // return, whether it started or not.
  static Result<Child> start(const Command& command, Handle in, Handle out, Handle err);

  Child(Child&&) noexcept;
  Child& operator=(Child&&) noexcept;
  ~Child();

  // Whether it has exited by `deadline`; it stays to be reaped.
  Result<bool> exited_by(Clock::time_point deadline);
  // Ends it at its time limit, its whole group with it and whatever else
  // still holds the output pipes whose read ends are `read_ends`.
  void end_at_limit(std::span<const NativeHandle> read_ends) noexcept;
  // Waits for it to exit and reaps it.
  Result<ExitStatus> wait();
  // Once waited for: what the program left running, to be ended before the
  // folder it worked in goes (POSIX: its reaper, which keeps what the
  // program left; Windows: its job, still holding processes), or none. For
  // a workspace, which ends it soon, POSIX hands the reaper over without
  // asking whether it keeps anything.
  std::unique_ptr<TempDir::Tenant> left_running(bool for_workspace);

 private:
  struct State;
  explicit Child(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace platform
