// The terminfo parameter expander against ncurses' tiparm. Input: the
// capability, a NUL, then one byte that picks the text parameter and up to
// nine 32-bit numbers. A program is compared unless it makes ncurses itself
// misbehave: %/ and %m (which trap on the minimum over -1), %s or %l on an
// empty stack (which read outside its stack), and a format with a flag after
// its width or precision (which ncurses hands to printf, whose result is
// then undefined); the expander then must only not crash.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "runner/terminal/terminfo/terminfo_params.hpp"
#include "runner/test/terminfo_oracle/tparm_oracle.hpp"

namespace {

using tparm_oracle::kParams;
using tparm_oracle::kTexts;

// Whether a %-format has a flag ('-' after ':', '#', ' ') after a digit or
// '.' of its width or precision: "%:-5-5s". Every '%' is looked at as the
// start of a format, whatever comes before it: where ncurses starts one
// depends on how it reads the operands before it ("%p%" takes the second
// '%' as its digit, "%{" reads digits only), and a format it hands to
// printf that way is undefined whichever way it was reached.
bool flag_after_width(std::string_view capability) {
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability[i] != '%') continue;
    bool minus_is_flag = false;
    bool numbers = false;
    for (std::size_t j = i + 1; j < capability.size(); ++j) {
      const char c = capability[j];
      if (c == ':') {
        minus_is_flag = true;
      } else if (c == '#' || c == ' ' || (c == '-' && minus_is_flag)) {
        if (numbers) return true;
      } else if ((c >= '0' && c <= '9') || c == '.') {
        numbers = true;
      } else {
        break;
      }
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = fuzz::pieces(fuzz::bytes_of(data, size), 2);
  const std::string& capability = parts[0];
  const std::string_view rest = parts.size() > 1 ? std::string_view(parts[1]) : std::string_view();
  const char* text = kTexts[rest.empty() ? 0 : static_cast<unsigned char>(rest[0]) % std::size(kTexts)];
  std::array<std::int32_t, kParams> numbers{};
  if (rest.size() > 1) std::memcpy(numbers.data(), rest.data() + 1, std::min(sizeof numbers, rest.size() - 1));

  // ncurses reads a little past the end of some unfinished programs ("%p"
  // at the end): the padding makes that read the end again.
  std::string padded = capability;
  padded.append(8, '\0');

  const tparm_oracle::Call call = tparm_oracle::make_call(padded, numbers, text);

  runner::StaticVariables statics;
  const auto ours = runner::expand_parameters(capability, call.ours, statics);
  if (capability.find("%/") != std::string::npos || capability.find("%m") != std::string::npos) return 0;
  if (flag_after_width(capability)) return 0;
  if (!ours && capability.find_first_of("sl") != std::string::npos) return 0;

  const char* theirs = tparm_oracle::ncurses_expand(padded, call);
  const std::string detail = "capability: " + capability;
  if (!ours) {
    // ncurses goes on after a failed pop (taking 0) but counts it.
    FUZZ_CHECK(theirs == nullptr || _nc_tparm_err > 0, detail + "\nours failed, ncurses: " + theirs);
    return 0;
  }
  FUZZ_CHECK(theirs != nullptr, detail + "\nncurses failed, ours: " + ours.value());
  FUZZ_CHECK(tparm_oracle::same_bytes(ours.value(), theirs), detail + "\nours: " + ours.value() + "\nncurses: " + theirs);
  return 0;
}
