// The capture measure: run_captured of the flooding child, nothing more.
//
//   capture_flood FLOOD OUT_BYTES ERR_BYTES
#include <cstdio>
#include <cstdlib>

#include "platform/process/process.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: capture_flood FLOOD OUT_BYTES ERR_BYTES\n", stderr);
    return 2;
  }
  auto run = platform::run_captured({.program = argv[1], .args = {argv[2], argv[3]}});
  if (!run) return 1;
  const bool whole = run.value().stdout_bytes.size() == std::strtoull(argv[2], nullptr, 10) &&
                     run.value().stderr_bytes.size() == std::strtoull(argv[3], nullptr, 10);
  return whole && run.value().status.code == 0 ? 0 : 1;
}
