#pragma once
// The project tree compiled into this build of the suite: the folder that
// holds tests/ and target/. It is the one thing the suite's executables do
// not share, so each compiles project_root.cpp with a root of its own.

#include <filesystem>

namespace golden {

std::filesystem::path project_root();

}  // namespace golden
