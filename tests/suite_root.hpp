#pragma once
// The project tree this build of the suite reads: the folder that holds
// tests/ and target/. It is the one thing the suite's executables do not
// share, so each compiles a source of its own for it: project_root.cpp with
// a root fixed at build time (CMake builds), or runfiles_root.cpp, which
// finds the tree in Bazel's runfiles.

#include <filesystem>

namespace jux {

std::filesystem::path suite_root();

}  // namespace jux
