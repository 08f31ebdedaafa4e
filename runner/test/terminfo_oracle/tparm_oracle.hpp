#pragma once
// ncurses' tiparm as the oracle of our parameter expander: the parameters
// typed as ncurses types them, its expansion from a clean start, and the
// comparison of the bytes. Shared by the oracle test and the fuzz target.
// ncurses is a library of the build machine only.

// The in-core form of an entry, and the internals below.
#define NCURSES_INTERNALS 1
#include <term.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runner/terminal/terminfo/terminfo_params.hpp"

// ncurses internals, exported by libtinfo but declared only in headers that
// the development package cannot compile on their own.
extern "C" {
int _nc_tparm_analyze(TERMINAL*, const char*, char**, int*);
void _nc_reset_tparm(TERMINAL*);
extern int _nc_tparm_err;
void _nc_free_termtype2(TERMTYPE2*);
}

namespace tparm_oracle {

inline constexpr std::size_t kParams = 9;
inline constexpr const char* kTexts[] = {"", "abc", "a longer text with %d in it", "x"};

struct Call {
  std::vector<runner::TerminfoParam> ours;
  std::array<long, kParams> theirs{};  // numbers, or the addresses of texts
};

// Parameters typed as ncurses types them: `text` where the capability reads
// that parameter with %s or %l, the number elsewhere.
inline Call make_call(const std::string& capability, std::span<const std::int32_t, kParams> numbers,
                      const char* text) {
  char* is_text[kParams] = {};
  int popcount = 0;
  _nc_tparm_analyze(nullptr, capability.c_str(), is_text, &popcount);
  Call call;
  for (std::size_t i = 0; i < kParams; ++i) {
    if (is_text[i] != nullptr) {
      call.ours.emplace_back(std::string(text));
      call.theirs[i] = reinterpret_cast<long>(text);
    } else {
      call.ours.emplace_back(numbers[i]);
      call.theirs[i] = numbers[i];
    }
  }
  return call;
}

// tiparm reads a text parameter as char* and a number as int; on this ABI a
// long in the same variadic slot carries either.
inline const char* ncurses_expand(const std::string& capability, const Call& c) {
  _nc_reset_tparm(nullptr);  // static variables back to 0, as ours start
  _nc_tparm_err = 0;
  const auto& p = c.theirs;
  return tiparm(capability.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
}

// The same bytes, but for what a C string cannot hold: ncurses writes %c of
// 0 as 0200, and its result ends at any other NUL byte.
inline bool same_bytes(std::string_view ours, std::string_view theirs) {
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

}  // namespace tparm_oracle
