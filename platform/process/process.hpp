#pragma once
// Starting a program with piped standard streams and collecting all it wrote.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/errors/io_error.hpp"
#include "platform/process/detail/byte_buffer.hpp"

namespace platform {

// A program to start. Never run through a shell: the arguments reach the
// program as they are.
struct Command {
  // A path; with `search_path`, a bare name looked up on PATH.
  std::string program;
  bool search_path = false;
  std::vector<std::string> args;  // without the program name
  // Set on top of the inherited environment, in this order.
  std::vector<std::pair<std::string, std::string>> env;
  // How long the run may take, output pipes drained included; none: no limit.
  std::optional<std::chrono::nanoseconds> timeout;
};

// How a process ended: its exit code, or nothing when a signal ended it.
struct ExitStatus {
  std::optional<std::int32_t> code;
  int signal = 0;
};

struct CapturedRun {
  ExitStatus status;
  ByteBuffer stdout_bytes;
  ByteBuffer stderr_bytes;
};

// Starts the command with its standard input at end of file and its standard
// output and error piped, drains both to the end and waits, without a time
// limit, for it to exit. The child gets only descriptors 0, 1 and 2, default
// signal dispositions and an empty signal mask; it leads a process group of
// its own (on Windows: a job object), tracked in process_groups.hpp until it
// has exited and both pipes are drained. A program that cannot be started
// (or, with `search_path`, found: NotFound "program not found") gives the
// error; any exit status is a successful run. With a `timeout`, a run still
// going when it passes is ended, its whole process group with it and every
// process that still holds its pipes, and gives a TimedOut error that names
// the limit. Output that cannot be held whole (memory runs out, a read
// fails) gives an error naming the stream and the bytes held then
// (stream_capture.hpp), never a run with part of it.
Result<CapturedRun> run_captured(const Command& command);

// Starts the command with `input` on its standard input, then end of file,
// and with this process's standard output and error; waits for it to exit.
Result<ExitStatus> run_with_input(const Command& command, std::string_view input);

}  // namespace platform
