/*
 * Feeds argument lists to split_args with the real option table and checks the two results it can
 * give: one fault as text, or the values per option plus the free arguments in order. What a value
 * means is not judged at this level, so "--test-threads" may hold "--list". Reading goes from left
 * to right and stops at the first fault; repeats are looked for once the whole list has been read.
 */
#include "runner/cli/arg_split.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using runner::Opt;
using Args = std::vector<std::string>;

base::Result<runner::SplitArgs, std::string> split(Args args) {
  args.insert(args.begin(), "prog");
  return runner::split_args(args, runner::parse_table());
}

TEST(ArgSplit, ErrorsNameTheOptionAsWritten) {
  struct Case {
    Args args;
    std::string error;
  };
  // "-help" is a cluster of single characters: h is a known flag, so e is the first one refused.
  // Repeats are reported under the table's name, 'quiet' for "-qq", while "--h=1" is refused under
  // the spelling given, 'h'.
  const Case cases[] = {
      {{"--bogus"}, "Unrecognized option: 'bogus'"},
      {{"--help", "--bogus"}, "Unrecognized option: 'bogus'"},
      {{"-help"}, "Unrecognized option: 'e'"},
      {{"-x"}, "Unrecognized option: 'x'"},
      {{"--nocapture=1"}, "Option 'nocapture' does not take an argument"},
      {{"--list=yes"}, "Option 'list' does not take an argument"},
      {{"--list="}, "Option 'list' does not take an argument"},
      {{"--h=1"}, "Option 'h' does not take an argument"},
      {{"--q", "-q"}, "Option 'quiet' given more than once"},
      {{"--test-threads"}, "Argument to option 'test-threads' missing"},
      {{"-qZ"}, "Argument to option 'Z' missing"},
      {{"--Z"}, "Argument to option 'Z' missing"},
      {{"--list", "--list"}, "Option 'list' given more than once"},
      {{"-q", "-q"}, "Option 'quiet' given more than once"},
      {{"-q", "--quiet"}, "Option 'quiet' given more than once"},
      {{"-qq"}, "Option 'quiet' given more than once"},
      {{"-Z", "a", "-Z", "a"}, "Option 'Z' given more than once"},
      {{"--nocapture", "--nocapture"}, "Option 'nocapture' given more than once"},
      // Repeats are checked after the whole list, in table order.
      {{"--list", "--list", "--bogus"}, "Unrecognized option: 'bogus'"},
      {{"--exact", "--exact", "--list", "--list"}, "Option 'list' given more than once"},
      // The first fault from the left wins.
      {{"--list=1", "--bogus"}, "Option 'list' does not take an argument"},
      {{"--=x"}, "Unrecognized option: ''"},
      {{"---list"}, "Unrecognized option: '-list'"},
      {{"--LIST"}, "Unrecognized option: 'LIST'"},
      // A cluster is read by whole characters.
      {{"-q\xc3\xa9"}, "Unrecognized option: '\xc3\xa9'"},
  };
  for (const auto& c : cases) {
    auto result = split(c.args);
    ASSERT_FALSE(result.ok()) << ::testing::PrintToString(c.args);
    EXPECT_EQ(result.error(), c.error) << ::testing::PrintToString(c.args);
  }
}

TEST(ArgSplit, ValuesAndFreeArguments) {
  auto result = split({"x", "--skip", "a", "-", "", "--skip=b", "--test-threads", "--list", "-qZunstable-options",
                       "--color=", "--", "--exact", "-h"});
  ASSERT_TRUE(result.ok()) << result.error();
  const auto& s = result.value();
  // "--exact" and "-h" come after "--", so they land here as plain text and their flags stay off
  // below.
  EXPECT_EQ(s.free, (Args{"x", "-", "", "--exact", "-h"}));
  EXPECT_EQ(s.of(Opt::Skip), (Args{"a", "b"}));
  EXPECT_EQ(s.of(Opt::TestThreads), Args{"--list"}) << "the next element is the value, whatever it looks like";
  EXPECT_FALSE(s.given(Opt::List));
  EXPECT_TRUE(s.given(Opt::Quiet));
  EXPECT_EQ(s.of(Opt::Unstable), Args{"unstable-options"});
  EXPECT_EQ(s.of(Opt::Color), Args{""});
  EXPECT_FALSE(s.given(Opt::Exact));
  EXPECT_FALSE(s.given(Opt::Help));
}

TEST(ArgSplit, OneCharacterLongNamesAreShortNames) {
  auto result = split({"--h", "--Z=unstable-options", "-Z", "x"});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Option 'Z' given more than once");

  // The trailing -Z is also a second Z, but its missing value is found during reading, before
  // repeats are counted, so that message wins.
  result = split({"--h", "--Z=unstable-options", "--nocapture", "--no-capture", "-Z"});
  ASSERT_FALSE(result.ok()) << "-Z at the end has no value";
  EXPECT_EQ(result.error(), "Argument to option 'Z' missing");

  result = split({"--h", "--Z=", "--nocapture", "--no-capture"});
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_TRUE(result.value().given(Opt::Help));
  EXPECT_EQ(result.value().of(Opt::Unstable), Args{""});
  EXPECT_TRUE(result.value().given(Opt::NoCapture));
  // The two spellings are separate table entries, so giving both is not a repeat; giving one of
  // them twice is.
  EXPECT_TRUE(result.value().given(Opt::NoCaptureDeprecated));
}

TEST(ArgSplit, ProgramNameOnlyOrNothing) {
  EXPECT_TRUE(split({}).ok());
  // The helper above still adds a program name. This list lacks even element 0, and must succeed
  // with no free arguments.
  const std::vector<std::string> none;
  auto result = runner::split_args(none, runner::parse_table());
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.value().free.empty());
}

}  // namespace
