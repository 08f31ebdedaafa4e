#pragma once
// Removing a folder with everything in it, whatever a program left there.

#include <filesystem>

#include "platform/errors/io_error.hpp"

namespace platform {

// Removes `root` and everything below it; a root that is gone already is
// no error. A link is removed as a link, never followed. A folder that
// its owner may not list, enter or change (a program made it read-only)
// is given those rights back first; on Windows a read-only file loses that
// attribute. POSIX: at most two descriptors at a time, whatever the depth,
// and a folder that is swapped for another meanwhile stops the removal.
// What cannot be removed stays, and the error (wrapping a PathError) names
// the first entry that could not be.
Status remove_tree(const std::filesystem::path& root);

}  // namespace platform
