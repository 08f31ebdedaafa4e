#include "platform/crash/exception_type.hpp"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>

#include <typeinfo>
#endif

#include "platform/crash/detail/demangle.hpp"

namespace platform {
// GCC's and clang's runtimes (MinGW's among them) can name the type; other
// Windows runtimes cannot.
std::string current_exception_type_name() {
#if __has_include(<cxxabi.h>)
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type == nullptr) return "unknown";
  return demangle(type->name());
#else
  return "unknown";
#endif
}
}  // namespace platform
