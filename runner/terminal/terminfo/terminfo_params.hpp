#pragma once
// The terminfo parameter language: expands a parameterised capability
// string (terminfo(5), "Parameterized Strings") with its parameters.
//
// Where terminfo(5) leaves a case open, the expansion does what tparm does:
// a text read as a number is 0, a number read as a text is empty, division
// and remainder by 0 give 0, unknown operators and bad variable or parameter
// names do nothing, and a width or precision over 10000 drops the flags.
// Differences from tparm: taking a value from an empty stack, or pushing
// onto a full one, is an error instead of a silent 0; %c of 0 writes a NUL
// byte (tparm, which returns a C string, writes 0200); arithmetic wraps
// around at 32 bits, also for the minimum divided by -1.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/errors/io_error.hpp"

namespace runner {

using TerminfoParam = std::variant<std::int32_t, std::string>;

// The static variables %PA..%PZ / %gA..%gZ, which keep their values from
// one expansion to the next; the dynamic ones (a..z) start at 0 each time.
struct StaticVariables {
  std::array<std::int32_t, 26> values{};
};

// Parameters past the ninth are ignored; missing ones are 0.
platform::Result<std::string> expand_parameters(std::string_view capability,
                                                std::span<const TerminfoParam> params,
                                                StaticVariables& statics);

}  // namespace runner
