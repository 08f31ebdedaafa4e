/*
 * Switches stdin, stdout and stderr to binary mode through their descriptors, ignoring any
 * failure.
 */
#include "platform/console/stdio_mode.hpp"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>

namespace platform {
void use_binary_stdio() {
  for (std::FILE* stream : {stdin, stdout, stderr}) (void)::_setmode(::_fileno(stream), _O_BINARY);
}
}  // namespace platform
