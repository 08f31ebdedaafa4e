#pragma once
// The file of the running program, symbolic links resolved: what a program
// that carries its data beside itself (a runfiles tree) is found by.

#include <filesystem>
#include <optional>

namespace platform {
// Nothing when the system cannot tell.
std::optional<std::filesystem::path> executable_path();
}  // namespace platform
