/*
 * Checks the reader of compiled terminfo entries against real database entries, one compiled
 * during the test, and copies damaged on purpose. The helpers work out byte positions from the
 * entry's header on their own, so that damage lands on a chosen field without relying on the
 * reader under test. Intact entries must yield their names, numbers, flags and strings, while
 * damaged ones must yield nothing rather than a partial description.
 */
#include "runner/terminal/terminfo/terminfo_reader.hpp"

#include <gtest/gtest.h>

#include "runner/test/terminfo_fixture.hpp"

namespace {

using runner::parse_terminal_description;
using runner::read_terminal_description;
using namespace terminfo_fixture;

// Reads little-endian on every machine. The casts to unsigned char keep a byte such as 0xff from
// being sign-extended over the other half. Both bytes must lie within `b`.
std::uint16_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
// The inverse of u16; it overwrites two bytes in place, so nothing behind them moves.
void put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xff);
  b[at + 1] = static_cast<char>(v >> 8);
}

// Where the standard part of a compiled entry ends, and its sections start.
struct Layout {
  std::size_t strings_at;  // the string offsets
  std::size_t table_at;    // the string table
  std::size_t end;         // end of the string table
};
// Adds up the section sizes that the header gives after its magic: names, flags, number count,
// string count and string table size, at offsets 2 to 10. It takes them at their word, so it must
// be given an intact entry.
Layout layout(const std::string& b) {
  // The magic 01036 marks numbers of four bytes each; otherwise they take two.
  const std::size_t width = u16(b, 0) == 01036 ? 4 : 2;
  std::size_t at = 12 + u16(b, 2) + u16(b, 4);
  // Numbers start at an even offset. With 10 bytes of names and 5 flags the sum is 27, so one
  // padding byte moves it to 28.
  at += at % 2;
  at += u16(b, 6) * width;
  const std::size_t strings_at = at;
  at += u16(b, 8) * 2u;
  return {strings_at, at, at + u16(b, 10)};
}

TEST(TerminfoReader, ReadsARealEntryWithExtendedCapabilities) {
  const auto d = read_terminal_description(database_entry("xterm-256color"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->names.front(), "xterm-256color");
  EXPECT_EQ(d->number("colors"), 256);
  EXPECT_EQ(d->number("cols"), 80);
  EXPECT_TRUE(d->flag("am"));
  EXPECT_FALSE(d->flag("hc"));
  ASSERT_NE(d->string("setaf"), nullptr);
  EXPECT_EQ(*d->string("sgr0"), "\x1b(B\x1b[m");
  EXPECT_TRUE(d->flag("AX"));                        // extended flag
  EXPECT_EQ(*d->string("kUP5"), "\x1b[1;5A");        // extended string
}

TEST(TerminfoReader, ReadsTheLegacySixteenBitFormat) {
  const auto path = database_entry("vt100");
  // Makes sure that the entry really has the legacy magic, without which the test would say
  // nothing about that format.
  ASSERT_EQ(u16(read_bytes(path), 0), 0432);
  const auto d = read_terminal_description(path);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->names, (std::vector<std::string>{"vt100", "vt100-am", "DEC VT100 (w/advanced video)"}));
  EXPECT_EQ(d->number("lines"), 24);
  EXPECT_FALSE(d->number("colors"));
  // The padding "$<5>" stays in the string as it was stored.
  EXPECT_EQ(*d->string("cup"), "\x1b[%i%p1%d;%p2%dH$<5>");
}

TEST(TerminfoReader, ReadsTheThirtyTwoBitFormatThatTicWritesForLargeNumbers) {
  const auto dir = temp_dir();
  // Neither 0x1000000 nor 70000 fits a signed 16-bit number, which calls for the wide format. The
  // capabilities marked with "@" are cancelled and must read as absent.
  const auto path = compile_entry(dir.path(), "jux-wide",
                                  "jux-wide|wide numbers,\n"
                                  "\tam, colors#0x1000000, cols#132, lines@,\n"
                                  "\tsetaf=\\E[38;2;%p1%dm, setab=\\E[48;2;%p1%dm, sgr0=\\E[0m,\n"
                                  "\tXT, Xbig#70000, Xs=%p1%s, bel@,\n");
  const auto bytes = read_bytes(path);
  ASSERT_EQ(u16(bytes, 0), 01036);
  const auto d = parse_terminal_description(bytes);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->names, (std::vector<std::string>{"jux-wide", "wide numbers"}));
  EXPECT_EQ(d->number("colors"), 0x1000000);
  EXPECT_EQ(d->number("cols"), 132);
  EXPECT_FALSE(d->number("lines"));
  EXPECT_EQ(d->number("Xbig"), 70000);
  EXPECT_TRUE(d->flag("XT"));
  EXPECT_EQ(*d->string("Xs"), "%p1%s");
  EXPECT_EQ(d->string("bel"), nullptr);
}

// Every cut inside the standard part is "not found"; no cut crashes or reads
// past the end (the sanitizer build checks that).
TEST(TerminfoReader, EveryTruncationOfTheStandardPartIsNotFound) {
  for (const char* name : {"vt100", "xterm-256color"}) {
    const auto bytes = read_bytes(database_entry(name));
    const auto end = layout(bytes).end;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      const auto d = parse_terminal_description(std::string_view(bytes).substr(0, n));
      // From `end` on the standard part is whole, so a longer cut may be read or refused, and only
      // shorter ones are judged.
      if (n < end) {
        EXPECT_FALSE(d) << name << " cut at " << n;
      }
    }
  }
}

TEST(TerminfoReader, DamagedFilesAreNotFound) {
  const auto good = read_bytes(database_entry("xterm-256color"));
  const auto at = layout(good);
  // Without this control, an entry that never parsed would let all the damage cases pass.
  ASSERT_TRUE(parse_terminal_description(good));
  struct Damage {
    const char* what;
    void (*apply)(std::string&, const Layout&);
  };
  // Read as signed 16-bit fields, 0xfffe is -2, 0x8000 is -32768 and 0xfffd is -3. The magic 0433
  // is one off the legacy 0432.
  const Damage damages[] = {
      {"bad magic", [](std::string& b, const Layout&) { put16(b, 0, 0433); }},
      {"negative names size", [](std::string& b, const Layout&) { put16(b, 2, 0xfffe); }},
      {"zero names size", [](std::string& b, const Layout&) { put16(b, 2, 0); }},
      {"names without NUL", [](std::string& b, const Layout&) { b[12 + u16(b, 2) - 1] = 'x'; }},
      {"negative string count", [](std::string& b, const Layout&) { put16(b, 8, 0x8000); }},
      {"huge number count", [](std::string& b, const Layout&) { put16(b, 6, 0x7fff); }},
      {"string table larger than the file", [](std::string& b, const Layout&) { put16(b, 10, 0x7fff); }},
      {"string offset past the table", [](std::string& b, const Layout& l) { put16(b, l.strings_at, 0x7000); }},
      {"offset -3", [](std::string& b, const Layout& l) { put16(b, l.strings_at, 0xfffd); }},
      {"last string without NUL", [](std::string& b, const Layout& l) { b[l.end - 1] = 'x'; }},
      {"extended counts past the end", [](std::string& b, const Layout& l) { put16(b, l.end + 4, 0x7fff); }},
      {"extended table size past the end", [](std::string& b, const Layout& l) { put16(b, l.end + 8, 0x7fff); }},
      {"extended header cut short", [](std::string& b, const Layout& l) { b.resize(l.end + 6); }},
  };
  for (const auto& damage : damages) {
    // Each damage gets a fresh copy, so that faults do not add up and the positions measured on
    // the intact entry still hold.
    std::string bytes = good;
    damage.apply(bytes, at);
    EXPECT_FALSE(parse_terminal_description(bytes)) << damage.what;
  }
}

TEST(TerminfoReader, MissingFilesAndFoldersAreNotFound) {
  const auto dir = temp_dir();
  EXPECT_FALSE(read_terminal_description(dir.path() / "nothing"));
  // The folder exists but is no file, and so must be refused as well.
  EXPECT_FALSE(read_terminal_description(dir.path()));
  write_bytes(dir.path() / "empty", "");
  EXPECT_FALSE(read_terminal_description(dir.path() / "empty"));
}

}  // namespace
