#pragma once
// Starting a program with piped standard streams and collecting all it wrote.

#include <string_view>

#include "platform/errors/io_error.hpp"
#include "platform/process/command.hpp"

namespace platform {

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
// The child is set up, grouped and tracked as run_captured's is, so that an
// interruption ends it too.
Result<ExitStatus> run_with_input(const Command& command, std::string_view input);

}  // namespace platform
