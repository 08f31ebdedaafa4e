#pragma once

namespace platform {
// Makes a write to a closed pipe an EPIPE error instead of a fatal signal.
// Child processes must restore the default disposition themselves.
void ignore_broken_pipe();
}  // namespace platform
