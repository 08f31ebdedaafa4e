/*
 * Turns decimal text into a signed or unsigned integer, or into an error that tells why it could
 * not. One template serves the three public functions: it takes off a sign, checks that only
 * digits remain, then builds the magnitude in the unsigned counterpart of the target type. The
 * error's two text forms come from a table indexed by its kind.
 */
#include "text/parse_int.hpp"

#include <iterator>
#include <limits>
#include <type_traits>

namespace text {
namespace {

struct KindText {
  std::string_view name;
  std::string_view reason;
};

// Indexed by ParseIntError::Kind.
constexpr KindText kKindTexts[] = {
    {"Empty", "cannot parse integer from empty string"},
    {"InvalidDigit", "invalid digit found in string"},
    {"PosOverflow", "number too large to fit in target type"},
    {"NegOverflow", "number too small to fit in target type"},
    {"Zero", "number would be zero for non-zero type"},
};
static_assert(std::size(kKindTexts) == static_cast<std::size_t>(ParseIntError::Kind::Zero) + 1,
              "one text per kind");

const KindText& texts(ParseIntError::Kind kind) { return kKindTexts[static_cast<std::size_t>(kind)]; }

// Every character after the sign must be a digit before the size matters, so
// "99999999999x" is an invalid digit, not an overflow.
template <class T>
base::Result<T, ParseIntError> parse(std::string_view s) {
  using Kind = ParseIntError::Kind;
  if (s.empty()) return ParseIntError(Kind::Empty);
  bool negative = false;
  // For an unsigned T a '-' stays in place and fails the digit check below, so even "-0" is
  // InvalidDigit.
  if (s[0] == '+' || (std::is_signed_v<T> && s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
    if (s.empty()) return ParseIntError(Kind::InvalidDigit);
  }
  for (char c : s)
    if (c < '0' || c > '9') return ParseIntError(Kind::InvalidDigit);

  // The magnitude allowed on this side of zero, in the unsigned counterpart.
  using U = std::make_unsigned_t<T>;
  const U limit = negative ? static_cast<U>(U(std::numeric_limits<T>::max()) + 1)
                           : static_cast<U>(std::numeric_limits<T>::max());
  U magnitude = 0;
  for (char c : s) {
    const U digit = static_cast<U>(c - '0');
    // Tested before multiplying, so the magnitude cannot wrap. With limit 2147483647 and magnitude
    // 214748364, digit 7 gives the bound 214748364 and passes; digit 8 gives 214748363 and
    // overflows.
    if (magnitude > (limit - digit) / 10) return ParseIntError(negative ? Kind::NegOverflow : Kind::PosOverflow);
    magnitude = static_cast<U>(magnitude * 10 + digit);
  }
  // Negated while still unsigned, because the magnitude of the lowest value, 2147483648 for 32
  // bits, does not fit a positive T.
  if (negative) return static_cast<T>(U(0) - magnitude);  // two's complement, well defined in C++20
  return static_cast<T>(magnitude);
}

}  // namespace

std::string ParseIntError::display() const { return std::string(texts(kind_).reason); }

std::string ParseIntError::debug() const { return "ParseIntError { kind: " + std::string(texts(kind_).name) + " }"; }

base::Result<std::int32_t, ParseIntError> parse_i32(std::string_view s) { return parse<std::int32_t>(s); }
base::Result<std::uint64_t, ParseIntError> parse_u64(std::string_view s) { return parse<std::uint64_t>(s); }
base::Result<std::size_t, ParseIntError> parse_usize(std::string_view s) { return parse<std::size_t>(s); }

}  // namespace text
