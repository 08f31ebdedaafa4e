#pragma once
// Strict decimal parsing: an optional '+' (or '-' for signed types), then
// digits, nothing else.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace text {

class ParseIntError {
 public:
  enum class Kind { Empty, InvalidDigit, PosOverflow, NegOverflow, Zero };
  explicit ParseIntError(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }
  // "cannot parse integer from empty string", "invalid digit found in string", ...
  std::string display() const;
  // "ParseIntError { kind: InvalidDigit }"
  std::string debug() const;

 private:
  Kind kind_;
};

base::Result<std::int32_t, ParseIntError> parse_i32(std::string_view s);
base::Result<std::uint64_t, ParseIntError> parse_u64(std::string_view s);
base::Result<std::size_t, ParseIntError> parse_usize(std::string_view s);

}  // namespace text
