#pragma once
// Reads and whole writes over a system handle (platform/handle.hpp); the
// loops are shared, one read or write is the system's.

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/errors/io_error.hpp"
#include "platform/handle.hpp"

namespace platform {

// One read into `into`: the bytes read, 0 at the end of the stream (of a
// pipe: every writer gone). An interrupted read is resumed.
Result<std::size_t> read_some(NativeHandle h, std::span<char> into);

// One write of a first part of `bytes`: how much was taken. An interrupted
// write is resumed.
Result<std::size_t> write_some(NativeHandle h, std::string_view bytes);

// Writes every byte, resuming after partial writes. Async-signal-safe: it
// neither allocates nor locks.
Status write_all(NativeHandle h, std::string_view bytes);

}  // namespace platform
