/*
 * Runs short terminfo parameter programs through expand_parameters and compares the resulting
 * bytes or the error text. The expand helper gives each table row fresh static variables, so no
 * row can see what an earlier one stored. The later tests call the expander directly where the
 * error object itself, or a variable's life across two calls, is what matters.
 */
#include "runner/terminal/terminfo/terminfo_params.hpp"

#include <gtest/gtest.h>

namespace {

using runner::expand_parameters;
using runner::StaticVariables;
using runner::TerminfoParam;
using P = std::vector<TerminfoParam>;

// Puts both outcomes into one string, so that a table row can expect an error in the same way as
// bytes.
std::string expand(std::string_view capability, const P& params = {}) {
  StaticVariables statics;
  auto r = expand_parameters(capability, params, statics);
  return r ? r.value() : "error: " + r.error().display();
}

struct Case {
  const char* capability;
  P params;
  // A std::string because one row expects a single NUL byte, which a C string would turn into an
  // empty text.
  std::string expected;
};

TEST(TerminfoParams, ExpandsTheWholeLanguage) {
  // Some of the numbers worked out: %c keeps the low byte of 256 + 66, which is 66 or "B";
  // 99999999999 less 23 times 2^32 is 1215752191; ~12 is -13.
  const Case cases[] = {
      // output
      {"plain \x1b[0m", {}, "plain \x1b[0m"},
      {"100%%", {}, "100%"},
      {"\x1b[3%p1%dm", {2}, "\x1b[32m"},
      {"%p1%c%p2%c", {65, 256 + 66}, "AB"},
      {"%p1%c", {0}, std::string(1, '\0')},
      {"[%p1%s]", {std::string("abc")}, "[abc]"},
      {"%p1%o %p1%x %p1%X", {255}, "377 ff FF"},
      {"%p1%x", {-1}, "ffffffff"},
      // flags, width, precision
      {"[%p1%:-3d]", {7}, "[7  ]"},
      {"[%p1%02x]", {10}, "[0a]"},
      {"[%p1%5.3d]", {7}, "[  007]"},
      {"[%p1%#x %p1%#o]", {8}, "[0x8 010]"},
      {"[%p1% d]", {5}, "[ 5]"},
      {"[%p1%:-5s|%p1%5s|%p1%.2s]", {std::string("abc")}, "[abc  |  abc|ab]"},
      {"[%p1%10001d]", {3}, "[3]"},  // a width over 10000 drops the flags
      // parameters, constants, variables
      {"%p9%d%p1%d", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "91"},
      {"%p5%d", {1}, "0"},  // missing parameters are 0
      {"%'a'%d%'%'%c", {}, "97%"},
      {"%{1234}%d", {}, "1234"},
      {"%{99999999999}%d", {}, "1215752191"},  // wraps at 32 bits
      {"%p1%l%d", {std::string("hello")}, "5"},
      {"%p1%Pa%p2%Pz%gz%ga%-%d", {3, 10}, "7"},
      {"%ga%d", {}, "0"},
      // arithmetic, bits, logic, comparisons
      {"%p1%p2%+%d,%p1%p2%-%d,%p1%p2%*%d,%p1%p2%/%d,%p1%p2%m%d", {17, 5}, "22,12,85,3,2"},
      {"%p1%{0}%/%d %p1%{0}%m%d", {7}, "0 0"},
      {"%{2147483647}%{1}%+%d", {}, "-2147483648"},
      {"%p1%p2%&%d %p1%p2%|%d %p1%p2%^%d %p1%~%d", {12, 10}, "8 14 6 -13"},
      {"%p1%p2%=%d%p1%p2%<%d%p1%p2%>%d", {3, 4}, "010"},
      {"%p1%p2%A%d%p1%p2%O%d%p1%!%d%p2%!%d", {0, 4}, "0110"},
      // %i: the first two parameters, once per expansion
      {"\x1b[%i%p1%d;%p2%dH", {0, 9}, "\x1b[1;10H"},
      {"%i%i%p1%d", {5}, "6"},
      {"%i%p1%s%p2%d", {std::string("t"), 1}, "t2"},
      // conditionals
      {"%?%p1%t1%e0%;", {1}, "1"},
      {"%?%p1%t1%e0%;", {0}, "0"},
      {"%?%p1%tyes%;.", {0}, "."},
      {"%?%p1%{1}%=%ta%e%p1%{2}%=%tb%e%p1%{3}%=%tc%ed%;", {2}, "b"},
      {"%?%p1%{1}%=%ta%e%p1%{2}%=%tb%e%p1%{3}%=%tc%ed%;", {9}, "d"},
      {"%?%p1%t%?%p2%tA%eB%;%eC%;", {1, 0}, "B"},
      {"%?%p1%t%?%p2%tA%eB%;%eC%;", {0, 1}, "C"},
      // sgr as terminals have it: nine parameters, nested conditionals
      {"\x1b[0%?%p1%p6%|%t;1%;%?%p2%t;4%;%?%p1%p3%|%t;7%;m", {0, 1, 0, 0, 0, 1, 0, 0, 0}, "\x1b[0;1;4m"},
      // termcap style: without %p the parameters are on the stack
      // (%i then renews the two bottom places, the first parameter lowest)
      {"\x1b[%i%d;%dH", {4, 7}, "\x1b[8;5H"},
      {"%d,%d", {5, 7}, "5,7"},
      // tparm's readings of what the language leaves open
      {"%{1}%s|%p1%d", {std::string("x")}, "|0"},
      {"%z%p1%d%", {4}, "4"},
      {"%p0%p1%d", {4}, "4"},
      {"%Pa", {}, "error: stack is empty"},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the capability tells which row
  // failed.
  for (const auto& c : cases) EXPECT_EQ(expand(c.capability, c.params), c.expected) << c.capability;
}

TEST(TerminfoParams, AnEmptyOrFullStackIsAnErrorThatNamesIt) {
  // Each program names %p1 somewhere, even after the failing pop, so the parameter is not put on
  // the stack beforehand as in termcap style: in "%t%p1" the %t finds nothing.
  for (const char* capability : {"%t%p1", "\x1b[3%dm%p1", "%p1%+%d", "%?%p1%t%;%d", "%p1%d%d", "%p1%!%!%d%c"}) {
    StaticVariables statics;
    const auto r = expand_parameters(capability, P{1}, statics);
    ASSERT_FALSE(r) << capability;
    EXPECT_EQ(r.error().display(), "stack is empty") << capability;
  }
  std::string deep;
  // The stack holds 20 values. The 21st push fails; with one three-character "%p1" cut off, the
  // same program fits and %d prints the top value.
  for (int i = 0; i < 21; ++i) deep += "%p1";
  EXPECT_EQ(expand(deep, {1}), "error: stack is full");
  EXPECT_EQ(expand(deep.substr(3) + "%d", {1}), "1");
}

TEST(TerminfoParams, StaticVariablesLastAndDynamicOnesDoNot) {
  // Both calls must share this object, since it is what carries A over: the second call reads 42
  // from it, while the lower-case a starts at 0 again.
  StaticVariables statics;
  ASSERT_TRUE(expand_parameters("%p1%PA%p1%Pa", P{42}, statics));
  const auto r = expand_parameters("%gA%d,%ga%d", P{}, statics);
  ASSERT_TRUE(r);
  EXPECT_EQ(r.value(), "42,0");
}

}  // namespace
