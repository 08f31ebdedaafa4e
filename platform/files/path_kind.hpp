#pragma once
// What stands at a path and where its links lead, so that a writer can tell
// a file it may replace from one it must write into or leave alone.

#include <filesystem>

#include "platform/errors/io_error.hpp"

namespace platform {

enum class PathKind {
  Missing,    // nothing there (the folder on the way exists)
  Regular,
  Directory,
  Link,       // a symbolic link (on Windows any reparse point), not followed
  Special,    // a device, FIFO or socket
};

// What the path names itself, a last link not followed.
Result<PathKind> path_kind(const std::filesystem::path& path);
// What stands where every link leads (never Link; Missing for a link that
// leads to nothing yet). Also Special for a path that is, or leads into,
// the system's view of open descriptors (/proc, /dev/fd: /dev/stdout),
// whose files may only be written through.
Result<PathKind> target_kind(const std::filesystem::path& path);

// The absolute path with every link on the way resolved, a last link too,
// also when it leads to nothing yet: then the path it would create.
Result<std::filesystem::path> final_path(const std::filesystem::path& path);

// Whether `inner` is `folder` or lies below it, component by component; give
// both in the same form (final_path).
bool lies_within(const std::filesystem::path& inner, const std::filesystem::path& folder);

}  // namespace platform
