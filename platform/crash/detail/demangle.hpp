#pragma once
// C++ names as people read them.

#include <string>

namespace platform {

// The readable form of a mangled name; the name as it is where the runtime
// cannot demangle it (or it is no C++ name).
std::string demangle(const char* symbol);

}  // namespace platform
