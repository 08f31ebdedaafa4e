#pragma once

namespace platform {
// Makes a write to a closed pipe (SIGPIPE) or past the file-size limit
// (SIGXFSZ) fail as a write, with EPIPE or EFBIG, instead of ending the
// process by a fatal signal. Child processes must restore the default
// dispositions themselves.
void ignore_write_signals();
}  // namespace platform
