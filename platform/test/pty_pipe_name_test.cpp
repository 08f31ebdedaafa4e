/*
 * Checks a table of pipe names against is_pty_pipe_name, full device paths and bare names alike.
 */
#include "platform/console/detail/pty_pipe_name.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PtyPipeName, MsysAndCygwinPseudoTerminals) {
  // `\msys-pty\plain` must be refused although its marks stand before the last backslash, while
  // `msys--pty` passes without any leading backslash.
  const std::pair<const char*, bool> cases[] = {
      {"\\msys-1888ae32e00d56aa-pty0-to-master", true},
      {"\\Device\\NamedPipe\\msys-1888ae32e00d56aa-pty0-to-master", true},
      {"\\cygwin-e022582115c10879-pty3-from-master", true},
      {"\\msys-1888ae32e00d56aa-pipe-0x1", false},
      {"\\other-msys-pty0", false},
      {"\\msys-pty\\plain", false},
      {"msys--pty", true},
      {"", false},
  };
  for (const auto& [name, pty] : cases) EXPECT_EQ(platform::is_pty_pipe_name(name), pty) << name;
}

}  // namespace
