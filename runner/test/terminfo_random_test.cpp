// Random input to the reader and the expander: whatever the bytes, they
// answer (a description or "not found", bytes or an error) and never read
// or write out of bounds; the sanitizer build checks the latter.
#include <gtest/gtest.h>

#include <random>

#include "runner/terminal/terminfo/terminfo_params.hpp"
#include "runner/terminal/terminfo/terminfo_reader.hpp"
#include "runner/test/terminfo_fixture.hpp"

namespace {

using terminfo_fixture::database_entry;
using terminfo_fixture::read_bytes;

// Real entries damaged at random: bytes changed, cut off, inserted.
TEST(TerminfoRandom, DamagedEntriesNeverCrashTheReader) {
  const std::string seeds[] = {read_bytes(database_entry("vt100")), read_bytes(database_entry("xterm-256color"))};
  std::mt19937 rng(20240601);
  std::size_t read = 0;
  for (int round = 0; round < 40000; ++round) {
    std::string bytes = seeds[round % 2];
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const std::size_t at = rng() % bytes.size();
      switch (rng() % 4) {
        case 0: bytes[at] = static_cast<char>(rng()); break;
        case 1: bytes[at] = static_cast<char>(rng() % 2 ? 0xff : 0x7f); break;
        case 2: bytes.resize(at); break;
        case 3: bytes.insert(at, 1, static_cast<char>(rng())); break;
      }
    }
    if (auto d = runner::parse_terminal_description(bytes)) read += !d->names.empty();
  }
  EXPECT_GT(read, 0u);  // some damage (in unused bytes) leaves a readable entry
}

TEST(TerminfoRandom, RandomBytesAfterAValidMagicNeverCrashTheReader) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40000; ++round) {
    std::string bytes(rng() % 64, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng() % 4 == 0 ? rng() % 8 : rng());
    bytes.insert(0, round % 2 ? "\x1a\x01" : "\x1e\x02");
    (void)runner::parse_terminal_description(bytes);
  }
}

// Programs from the language's own characters, so that most of them get far.
TEST(TerminfoRandom, RandomProgramsNeverCrashTheExpander) {
  const std::string alphabet = "%%%%%%pPg'{}0123456789cdoxXsl+-*/m&|^=<>AO!~i?te;:. #aAzZ\x1b[";
  std::mt19937 rng(99);
  std::size_t expanded = 0;
  runner::StaticVariables statics;
  for (int round = 0; round < 200000; ++round) {
    std::string program(1 + rng() % 40, '\0');
    for (auto& c : program) c = alphabet[rng() % alphabet.size()];
    std::vector<runner::TerminfoParam> params;
    for (int i = 0, n = static_cast<int>(rng() % 10); i < n; ++i) {
      if (rng() % 4 == 0) params.emplace_back(std::string(rng() % 5, 'x'));
      else params.emplace_back(static_cast<std::int32_t>(rng()));
    }
    const auto r = runner::expand_parameters(program, params, statics);
    if (r) {
      ++expanded;
      // Widths stop at 10000: no program of 40 characters writes more.
      EXPECT_LT(r.value().size(), 40u * 10000u);
    } else {
      const auto text = r.error().display();
      EXPECT_TRUE(text == "stack is empty" || text == "stack is full") << text;
    }
  }
  EXPECT_GT(expanded, 20000u);
}

}  // namespace
