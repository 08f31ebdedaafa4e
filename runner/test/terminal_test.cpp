/*
 * Checks the terminals and the line buffer by the bytes they hand to an output sink. Recorder
 * collects those bytes write by write, which shows buffering and order as well as content.
 * DescriptionTerminal is driven by capability strings and ConsoleTerminal by attribute callbacks,
 * which FakeConsole logs among the writes.
 */
#include <gtest/gtest.h>

#include "runner/terminal/console_terminal.hpp"
#include "runner/terminal/description_terminal.hpp"

namespace {

using runner::ConsoleTerminal;
using runner::DescriptionTerminal;
using runner::TerminalDescription;

// Records what reaches standard output, one entry per write.
struct Recorder {
  std::vector<std::string> writes;
  // The sink captures this, so the Recorder must stay in place and outlive the terminal or buffer
  // using it.
  runner::OutputSink sink() {
    return [this](std::string_view bytes) {
      writes.emplace_back(bytes);
      return platform::Status{};
    };
  }
  std::string all() const {
    std::string out;
    for (const auto& w : writes) out += w;
    return out;
  }
};

TerminalDescription description(std::initializer_list<std::pair<const std::string, std::string>> strings,
                                std::optional<std::int32_t> colours) {
  TerminalDescription d;
  d.strings = strings;
  // Without a count the "colors" entry is left out altogether, rather than set to 0.
  if (colours) d.numbers["colors"] = *colours;
  return d;
}

std::string coloured(DescriptionTerminal& t, Recorder& out, unsigned colour) {
  // Earlier output is dropped first, so the result covers this one sequence; the flush below
  // brings out text that has no line end.
  out.writes.clear();
  EXPECT_TRUE(t.set_foreground(colour));
  EXPECT_TRUE(t.write("w"));
  EXPECT_TRUE(t.reset_colours());
  EXPECT_TRUE(t.flush());
  return out.all();
}

TEST(DescriptionTerminal, TheMinttyDescriptionWritesAnsiColours) {
  Recorder out;
  DescriptionTerminal t(runner::mintty_description(), out.sink());
  EXPECT_EQ(t.colour_count(), 8u);
  EXPECT_EQ(coloured(t, out, runner::Green), "\x1b[32mw\x1b[0m");
  EXPECT_EQ(coloured(t, out, runner::Red), "\x1b[31mw\x1b[0m");
  // Bright colours fall back to their normal forms; others write nothing.
  EXPECT_EQ(coloured(t, out, 11), "\x1b[33mw\x1b[0m");
  // With 8 colours, 11 comes out as 3 (11 - 8), while 16 leaves only the text and the reset.
  EXPECT_EQ(coloured(t, out, 16), "w\x1b[0m");
}

TEST(DescriptionTerminal, BrightColoursStayWhenTheTerminalHasThem) {
  Recorder out;
  DescriptionTerminal t(
      description({{"setaf", "\x1b[38;5;%p1%dm"}, {"setab", "\x1b[48;5;%p1%dm"}, {"sgr0", "\x1b[m"}}, 256), out.sink());
  EXPECT_EQ(coloured(t, out, 10), "\x1b[38;5;10mw\x1b[m");
  EXPECT_EQ(coloured(t, out, 200), "\x1b[38;5;200mw\x1b[m");
}

TEST(DescriptionTerminal, NoColoursWithoutBothSetafAndSetab) {
  Recorder out;
  // setaf alone gives a colour count of 0 despite the 8, and set_foreground then succeeds without
  // output. The reset is still written.
  DescriptionTerminal t(description({{"setaf", "\x1b[3%p1%dm"}, {"sgr0", "\x1b[0m"}}, 8), out.sink());
  EXPECT_EQ(t.colour_count(), 0u);
  EXPECT_EQ(coloured(t, out, runner::Green), "w\x1b[0m");
}

TEST(DescriptionTerminal, ResetUsesSgr0ThenSgrThenOp) {
  struct Case {
    std::initializer_list<std::pair<const std::string, std::string>> strings;
    std::string expected;
  };
  // The first string present in the order sgr0, sgr, op wins. In the sgr case %p1 is 0, so the
  // ";7" branch is skipped and "\x1b[0m" remains. With none of them, the reset succeeds and writes
  // nothing.
  const Case cases[] = {
      {{{"sgr0", "<sgr0>"}, {"sgr", "<sgr>"}, {"op", "<op>"}}, "<sgr0>"},
      {{{"sgr", "\x1b[0%?%p1%t;7%;m"}, {"op", "<op>"}}, "\x1b[0m"},
      {{{"op", "\x1b[39;49m"}}, "\x1b[39;49m"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    Recorder out;
    DescriptionTerminal t(description(c.strings, std::nullopt), out.sink());
    EXPECT_TRUE(t.reset_colours());
    EXPECT_TRUE(t.flush());
    EXPECT_EQ(out.all(), c.expected);
  }
}

TEST(DescriptionTerminal, AnExpansionErrorIsTheErrorOfTheWrite) {
  Recorder out;
  // %+ needs two values but setaf pushes one and sgr0 none, so both expansions fail. setab is
  // there because colours are off without it.
  DescriptionTerminal t(description({{"setaf", "\x1b[3%p1%+%dm"}, {"setab", "x"}, {"sgr0", "%p1%+"}}, 8), out.sink());
  const auto set = t.set_foreground(runner::Green);
  ASSERT_FALSE(set);
  EXPECT_EQ(set.error().display(), "stack is empty");
  EXPECT_EQ(set.error().kind(), platform::IoErrorKind::Other);
  EXPECT_FALSE(t.reset_colours());
  EXPECT_TRUE(t.flush());
  // Not even the literal start of setaf, "\x1b[3", gets out when its expansion fails.
  EXPECT_EQ(out.all(), "");
}

TEST(LineBuffer, HoldsBytesUpToALineEnd) {
  Recorder out;
  {
    runner::LineBuffer buffer(out.sink());
    EXPECT_TRUE(buffer.write("test a ... "));
    EXPECT_TRUE(out.writes.empty());
    EXPECT_TRUE(buffer.write("ok\ntest b"));
    // The held text and the finished line leave as one write, while "test b" stays behind until
    // the flush.
    EXPECT_EQ(out.writes, (std::vector<std::string>{"test a ... ok\n"}));
    EXPECT_TRUE(buffer.flush());
    // Nothing is held any more, so this flush adds no entry.
    EXPECT_TRUE(buffer.flush());
    EXPECT_EQ(out.writes, (std::vector<std::string>{"test a ... ok\n", "test b"}));
    EXPECT_TRUE(buffer.write(" ... "));
  }
  EXPECT_EQ(out.writes.back(), " ... ");  // written when the buffer goes
}

TEST(LineBuffer, AFailedWriteIsReportedOnceAndNotRepeated) {
  // Declared before the buffer so that it outlives it: the sink refers to it, and a buffer also
  // writes what it holds when it is destroyed.
  int calls = 0;
  runner::LineBuffer buffer([&](std::string_view) {
    ++calls;
    return platform::Status(platform::IoError::from_kind(platform::IoErrorKind::BrokenPipe));
  });
  // Succeeds because without a line end the byte is only held; the sink is first called by the
  // flush.
  EXPECT_TRUE(buffer.write("a"));
  const auto status = buffer.flush();
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().kind(), platform::IoErrorKind::BrokenPipe);
  // The byte was dropped with the failed flush, so there is nothing to retry and calls stays at 1.
  EXPECT_TRUE(buffer.flush());
  EXPECT_EQ(calls, 1);
}

TEST(ConsoleColours, PaletteNumbersToAttributeBitsAndBack) {
  // Bit 0 blue, bit 1 green, bit 2 red, bit 3 intensity.
  const std::uint16_t bits[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (unsigned c = 0; c < 16; ++c) {
    // The two numberings swap bits 0 and 2: palette 1 (red) is attribute 4, and 3 (red and green)
    // is 6. Bits 1 and 3 stay, so 9 becomes 12.
    EXPECT_EQ(runner::colour_to_attribute_bits(c), bits[c]) << c;
    EXPECT_EQ(runner::attribute_bits_to_colour(bits[c]), c) << c;
  }
}

// A console whose attribute calls are recorded among the writes.
struct FakeConsole {
  // Empty stands for having no console to ask.
  std::optional<std::uint16_t> attributes;
  Recorder out;
  std::vector<std::uint16_t> set_calls;
  runner::ConsoleAttributes attributes_api() {
    return {[this] { return attributes; },
            [this](std::uint16_t a) {
              set_calls.push_back(a);
              // The marker goes into the same list as the text, which makes the order of the two
              // checkable.
              out.writes.push_back("<attr " + std::to_string(a) + ">");
            }};
  }
};

TEST(ConsoleTerminal, SetsGreenAndReturnsToTheAttributesItStartedWith) {
  FakeConsole console;
  console.attributes = 0x1E;  // bright yellow on blue
  ConsoleTerminal t(console.attributes_api(), console.out.sink());
  console.attributes = 0x07;  // what the console shows later does not count
  EXPECT_TRUE(t.write("test a ... "));
  // Only the foreground half changes: 0x1E keeps its blue background 0x10 and takes green, 2,
  // giving 0x12, or 18. The reset restores 0x1E, or 30.
  EXPECT_TRUE(t.set_foreground(runner::Green));
  EXPECT_TRUE(t.write("ok"));
  EXPECT_TRUE(t.reset_colours());
  EXPECT_TRUE(t.write("\n"));
  // Text is flushed before each attribute change, so it keeps its colour.
  EXPECT_EQ(console.out.writes,
            (std::vector<std::string>{"test a ... ", "<attr 18>", "ok", "<attr 30>", "\n"}));
}

TEST(ConsoleTerminal, WithoutAConsoleTheDefaultsAreWhiteOnBlack) {
  FakeConsole console;
  ConsoleTerminal t(console.attributes_api(), console.out.sink());
  EXPECT_TRUE(t.set_foreground(runner::Red));
  EXPECT_TRUE(t.reset_colours());
  // Red on black is 0x04, and the reset goes to 0x07 since no starting attributes were read.
  EXPECT_EQ(console.set_calls, (std::vector<std::uint16_t>{0x04, 0x07}));
}

}  // namespace
