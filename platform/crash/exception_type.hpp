#pragma once
#include <string>

namespace platform {
// The readable type name of the exception being handled (call inside a
// catch block), or "unknown" when the runtime cannot tell.
std::string current_exception_type_name();
}  // namespace platform
