#include "platform/this_process/process_exit.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace platform {
void exit_process(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::clog.flush();
  // A null stream flushes every open C output stream, since _Exit need not do so.
  std::fflush(nullptr);
  std::_Exit(status);
}
}  // namespace platform
