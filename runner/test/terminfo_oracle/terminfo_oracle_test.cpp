// Our reader and expander held against ncurses over the whole installed
// terminfo database: every entry must read the same, and every string
// capability must expand to the same bytes with a spread of parameters.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "runner/terminal/terminfo/terminfo_params.hpp"
#include "runner/terminal/terminfo/terminfo_reader.hpp"
#include "runner/test/terminfo_oracle/tparm_oracle.hpp"

namespace {

namespace fs = std::filesystem;
using runner::TerminalDescription;
using runner::TerminfoParam;
using tparm_oracle::make_call;
using tparm_oracle::ncurses_expand;
using tparm_oracle::same_bytes;
using tparm_oracle::Call;

const char* const kDatabaseDirs[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// Every compiled entry once (aliases are links to the same file).
std::vector<fs::path> database_files() {
  std::set<fs::path> seen;
  std::vector<fs::path> files;
  for (const char* dir : kDatabaseDirs) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file() || it->path().filename() == "README") continue;
      if (seen.insert(fs::canonical(it->path())).second) files.push_back(it->path());
    }
  }
  return files;
}

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// ncurses' own reading of the file, in our form.
std::optional<TerminalDescription> ncurses_reading(const fs::path& path) {
  TERMTYPE2 tt{};
  if (_nc_read_file_entry(path.c_str(), &tt) != 1) return std::nullopt;
  TerminalDescription d;
  std::string_view names = tt.term_names;
  for (std::size_t bar; (bar = names.find('|')) != std::string_view::npos; names.remove_prefix(bar + 1)) {
    d.names.emplace_back(names.substr(0, bar));
  }
  d.names.emplace_back(names);
  // Extended names follow the standard ones: flags, then numbers, strings.
  const auto ext_name = [&](unsigned index) { return std::string(tt.ext_Names[index]); };
  for (unsigned i = 0; i < tt.num_Booleans; ++i) {
    if (tt.Booleans[i] != 1) continue;
    d.flags.emplace(i < BOOLCOUNT ? std::string(boolnames[i]) : ext_name(i - BOOLCOUNT), true);
  }
  for (unsigned i = 0; i < tt.num_Numbers; ++i) {
    if (tt.Numbers[i] < 0) continue;
    d.numbers.emplace(i < NUMCOUNT ? std::string(numnames[i]) : ext_name(tt.ext_Booleans + i - NUMCOUNT),
                      tt.Numbers[i]);
  }
  for (unsigned i = 0; i < tt.num_Strings; ++i) {
    const char* s = tt.Strings[i];
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) continue;
    d.strings.emplace(i < STRCOUNT ? std::string(strnames[i])
                                   : ext_name(tt.ext_Booleans + tt.ext_Numbers + i - STRCOUNT),
                      s);
  }
  _nc_free_termtype2(&tt);
  return d;
}

TEST(TerminfoOracle, EveryDatabaseEntryReadsAsNcursesReadsIt) {
  const auto files = database_files();
  ASSERT_GT(files.size(), 1000u) << "install ncurses-term for the full database";
  std::size_t wide = 0;
  for (const auto& file : files) {
    const auto bytes = read_bytes(file);
    wide += bytes.size() > 1 && bytes[0] == '\x1e' && bytes[1] == '\x02';
    const auto ours = runner::parse_terminal_description(bytes);
    const auto theirs = ncurses_reading(file);
    ASSERT_TRUE(theirs) << file;
    ASSERT_TRUE(ours) << file;
    EXPECT_EQ(ours->names, theirs->names) << file;
    EXPECT_EQ(ours->flags, theirs->flags) << file;
    EXPECT_EQ(ours->numbers, theirs->numbers) << file;
    EXPECT_EQ(ours->strings, theirs->strings) << file;
  }
  EXPECT_GT(wide, 0u) << "no entry in the 32-bit number format";
}

using tparm_oracle::kParams;
using tparm_oracle::kTexts;
using NumberSet = std::array<std::int32_t, kParams>;

// Parameters that real capabilities see (positions, counts, colours, flags),
// and values at the edges.
std::vector<NumberSet> number_sets() {
  std::vector<NumberSet> sets = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0},          {1, 2, 3, 4, 5, 6, 7, 8, 9},
      {1, 1, 1, 1, 1, 1, 1, 1, 1},          {0, 1, 0, 1, 0, 1, 0, 1, 0},
      {1, 0, 1, 0, 1, 0, 1, 0, 1},          {23, 79, 24, 80, 0, 1, 2, 3, 4},
      {255, 256, 1000, 65, 127, 128, 9, 10, 99}, {-1, -2, 3, -40, 5, -6, 7, -8, 9},
      {32767, 65535, 1 << 20, 2147483647, 100000, 12, 34, 56, 78},
  };
  for (std::int32_t c = 0; c < 16; ++c) sets.push_back({c, 15 - c, c, 0, 0, 0, 0, 0, 0});
  return sets;
}
std::string visible(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out;
}

struct Outcome {
  bool expanded = false;  // ours gave bytes
  std::string problem;    // empty when both agree
};

// One comparison: the same bytes, or a failure on both sides. ncurses goes
// on after a failed pop (taking 0) but counts it in _nc_tparm_err; it also
// counts values left on the stack, which is no failure, so its count alone
// does not make a failure. When %s or %l find the stack empty, ncurses
// reads and writes outside its stack: such programs are not run there.
Outcome compare(const std::string& capability, const Call& call) {
  runner::StaticVariables statics;
  const auto ours = runner::expand_parameters(capability, call.ours, statics);
  if (!ours) {
    if (capability.find_first_of("sl") != std::string::npos) return {};
    const char* theirs = ncurses_expand(capability, call);
    if (theirs == nullptr || _nc_tparm_err > 0) return {};
    return {false, "ours failed (" + ours.error().display() + "), ncurses gave \"" + visible(theirs) + "\""};
  }
  const char* theirs = ncurses_expand(capability, call);
  if (theirs == nullptr) return {true, "ncurses failed, ours gave \"" + visible(ours.value()) + "\""};
  if (same_bytes(ours.value(), theirs)) return {true, {}};
  return {true, "ours \"" + visible(ours.value()) + "\", ncurses \"" + visible(theirs) + "\""};
}

TEST(TerminfoOracle, EveryStringCapabilityExpandsAsTiparmExpandsIt) {
  std::set<std::string> capabilities;
  for (const auto& file : database_files()) {
    if (auto d = runner::read_terminal_description(file)) {
      for (const auto& [name, value] : d->strings) {
        if (value.find('%') != std::string::npos) capabilities.insert(value);
      }
    }
  }
  ASSERT_GT(capabilities.size(), 500u);
  std::size_t calls = 0;
  std::size_t expanded = 0;
  std::size_t mismatches = 0;
  const auto sets = number_sets();
  for (const auto& capability : capabilities) {
    for (std::size_t k = 0; k < sets.size(); ++k) {
      const auto call = make_call(capability, sets[k], kTexts[k % std::size(kTexts)]);
      const auto outcome = compare(capability, call);
      ++calls;
      expanded += outcome.expanded;
      if (!outcome.problem.empty() && ++mismatches <= 20) {
        ADD_FAILURE() << visible(capability) << " set " << k << ": " << outcome.problem;
      }
    }
  }
  EXPECT_EQ(mismatches, 0u) << "of " << calls << " expansions";
  std::printf("%zu capability strings, %zu expansions, %zu gave bytes\n", capabilities.size(), calls, expanded);
}

// Random programs over the whole language. Left out: what makes ncurses
// itself misbehave (%/ and %m, which trap on the minimum over -1, and a
// quote at the very end, read past the string).
TEST(TerminfoOracle, RandomProgramsExpandAsTiparmExpandsThem) {
  const char* const pieces[] = {
      "%%", "%c", "%s", "%d", "%o", "%x", "%X", "%2d", "%02x", "%:-3d", "%-3d", "%.2d", "%#x", "% d",
      "%5s", "%:-4s", "%.1s", "%p1", "%p2", "%p3", "%p9", "%p0", "%Pa", "%Pz", "%PA", "%ga", "%gA",
      "%gz", "%P1", "%'x'", "%'%'", "%{0}", "%{7}", "%{255}", "%{65}", "%l", "%+", "%-", "%*", "%&",
      "%|", "%^", "%=", "%<", "%>", "%A", "%O", "%!", "%~", "%i", "%?", "%t", "%e", "%;", "%z",
      "%?%p1%t", "%e%p2%t", "A", "b;", "\x1b[", "%{1}%t", "%{0}%t",
  };
  std::mt19937 rng(12345);
  std::size_t mismatches = 0;
  std::size_t expanded = 0;
  const auto sets = number_sets();
  for (int round = 0; round < 100000; ++round) {
    std::string capability;
    const int length = std::uniform_int_distribution<int>(1, 16)(rng);
    for (int i = 0; i < length; ++i) capability += pieces[rng() % std::size(pieces)];
    const auto call = make_call(capability, sets[rng() % sets.size()], kTexts[rng() % std::size(kTexts)]);
    const auto outcome = compare(capability, call);
    expanded += outcome.expanded;
    if (!outcome.problem.empty() && ++mismatches <= 20) ADD_FAILURE() << visible(capability) << ": " << outcome.problem;
  }
  EXPECT_EQ(mismatches, 0u);
  // Most programs must expand, or the comparison shows little.
  EXPECT_GT(expanded, 20000u);
  std::printf("%zu of 100000 random programs expanded\n", expanded);
}

}  // namespace
