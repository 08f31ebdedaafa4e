#pragma once
// Writing a whole document to a path that a user named, whatever stands
// there: what is not a regular file is never replaced by one.

#include <filesystem>
#include <string_view>

#include "platform/errors/io_error.hpp"

namespace platform {

// Puts `bytes` at `path`. A regular file, or none yet, is replaced in one
// step (replace_file). A link is followed to its final target, which is
// replaced in its place, so the link stays a link. A device, FIFO or socket
// is written into as it stands (write_into). A directory is an error.
Status write_output_path(const std::filesystem::path& path, std::string_view bytes);

// Whether write_output_path could write the path now, without writing it.
Status check_output_path(const std::filesystem::path& path);

}  // namespace platform
