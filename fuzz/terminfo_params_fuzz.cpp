// The terminfo parameter expander against ncurses' tiparm. Input: the
// capability, a NUL, then one byte that picks the text parameter and up to
// nine 32-bit numbers. A program is compared unless it makes ncurses itself
// misbehave: %/ and %m (which trap on the minimum over -1), %s or %l on an
// empty stack (which read outside its stack), and a format with a flag after
// its width or precision (which ncurses hands to printf, whose result is
// then undefined); the expander then must only not crash.
#define NCURSES_INTERNALS 1
#include <term.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "runner/terminal/terminfo/terminfo_params.hpp"

// ncurses internals, exported by libtinfo but declared only in headers that
// the development package cannot compile on their own.
extern "C" {
int _nc_tparm_analyze(TERMINAL*, const char*, char**, int*);
void _nc_reset_tparm(TERMINAL*);
extern int _nc_tparm_err;
}

namespace {

constexpr std::size_t kParams = 9;
const char* const kTexts[] = {"", "abc", "a longer text with %d in it", "x"};

// The same bytes, but for what a C string cannot hold: ncurses writes %c of
// 0 as 0200, and its result ends at any other NUL byte.
bool same_bytes(std::string_view ours, std::string_view theirs) {
  std::size_t i = 0;
  for (; i < ours.size(); ++i) {
    if (ours[i] == '\0') {
      if (i == theirs.size()) return true;
      if (theirs[i] != '\x80') return false;
    } else if (i >= theirs.size() || ours[i] != theirs[i]) {
      return false;
    }
  }
  return i == theirs.size();
}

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

  // Parameters typed as ncurses types them: a text where the capability
  // reads that parameter with %s or %l, a number elsewhere.
  char* is_text[kParams] = {};
  int popcount = 0;
  _nc_tparm_analyze(nullptr, padded.c_str(), is_text, &popcount);
  std::vector<runner::TerminfoParam> ours_params;
  std::array<long, kParams> theirs_params{};
  for (std::size_t i = 0; i < kParams; ++i) {
    if (is_text[i] != nullptr) {
      ours_params.emplace_back(std::string(text));
      theirs_params[i] = reinterpret_cast<long>(text);
    } else {
      ours_params.emplace_back(numbers[i]);
      theirs_params[i] = numbers[i];
    }
  }

  runner::StaticVariables statics;
  const auto ours = runner::expand_parameters(capability, ours_params, statics);
  if (capability.find("%/") != std::string::npos || capability.find("%m") != std::string::npos) return 0;
  if (flag_after_width(capability)) return 0;
  if (!ours && capability.find_first_of("sl") != std::string::npos) return 0;

  _nc_reset_tparm(nullptr);  // static variables back to 0, as ours start
  _nc_tparm_err = 0;
  const auto& p = theirs_params;
  const char* theirs = tiparm(padded.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
  const std::string detail = "capability: " + capability;
  if (!ours) {
    // ncurses goes on after a failed pop (taking 0) but counts it.
    FUZZ_CHECK(theirs == nullptr || _nc_tparm_err > 0, detail + "\nours failed, ncurses: " + theirs);
    return 0;
  }
  FUZZ_CHECK(theirs != nullptr, detail + "\nncurses failed, ours: " + ours.value());
  FUZZ_CHECK(same_bytes(ours.value(), theirs), detail + "\nours: " + ours.value() + "\nncurses: " + theirs);
  return 0;
}
