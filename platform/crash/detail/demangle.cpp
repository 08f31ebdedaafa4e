#include "platform/crash/detail/demangle.hpp"

// GCC's and clang's runtimes demangle, MinGW's among them; other Windows
// runtimes cannot.
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#endif

namespace platform {

std::string demangle(const char* symbol) {
#if __has_include(<cxxabi.h>)
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status), &std::free);
  if (status == 0 && name) return name.get();
#endif
  return symbol;
}

}  // namespace platform
