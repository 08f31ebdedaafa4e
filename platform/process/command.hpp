#pragma once
// A program to start and what its run yields.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/temp_dir.hpp"
#include "platform/process/byte_buffer.hpp"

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
  // What run_captured writes to its standard input before closing it;
  // empty: closed at once.
  std::string input;
  // The folder it starts in, in os_string form; empty: this process's own.
  std::string working_dir;
  // The folder the program works in (a sandbox home): what the run leaves
  // running when it returns is ended before the folder is removed. Without
  // one, it runs on until this process ends. Must outlive the run.
  const TempDir* workspace = nullptr;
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

}  // namespace platform
