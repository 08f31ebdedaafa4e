/*
 * Checks where terminfo entries are looked for: the order of the directories, the file chosen
 * within them, and the names that are refused. The first test works on lists of paths alone. The
 * others build small trees in a scratch folder, storing the bytes of a real vt100 entry under
 * other names.
 */
#include "runner/terminal/terminfo/terminfo_search.hpp"

#include <gtest/gtest.h>

#include "runner/test/terminfo_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using runner::find_terminfo_file;
using runner::load_terminal_description;
using runner::TerminfoSearch;
using namespace terminfo_fixture;

// Strings compare by exact spelling, whereas std::filesystem::path takes "/a//b" and "/a/b" as
// equal.
std::vector<std::string> strings(const std::vector<fs::path>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths) out.push_back(p.string());
  return out;
}

// In the last case ":/a::/b:" splits at its colons into five entries, three of them empty; with
// "/ti" in front that makes six directories.
TEST(TerminfoSearch, DirectoriesInOrder) {
  EXPECT_EQ(strings(runner::terminfo_directories({.home = fs::path("/home/u")})),
            (std::vector<std::string>{(fs::path("/home/u") / ".terminfo").string(), "/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                                      "/boot/system/data/terminfo"}));
  EXPECT_EQ(strings(runner::terminfo_directories({})),
            (std::vector<std::string>{"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                                      "/boot/system/data/terminfo"}));
  // TERMINFO_DIRS replaces the home and fixed folders; an empty entry is the
  // default folder.
  EXPECT_EQ(strings(runner::terminfo_directories(
                {.terminfo = "/ti", .terminfo_dirs = ":/a::/b:", .home = fs::path("/home/u")})),
            (std::vector<std::string>{"/ti", "/usr/share/terminfo", "/a", "/usr/share/terminfo", "/b",
                                      "/usr/share/terminfo"}));
}

// GoogleTest makes a new object for each test, so every test starts with an empty root_ that is
// removed afterwards.
class TerminfoSearchFiles : public ::testing::Test {
 protected:
  fs::path dir(const char* name) { return root_.path() / name; }
  test_support::ScratchDir root_ = temp_dir();
  const std::string vt100_ = read_bytes(database_entry("vt100"));
};

TEST_F(TerminfoSearchFiles, LetterFolderThenHexFolderInTheFirstDirectoryThatHasOne) {
  write_bytes(dir("second") / "x" / "xjux", vt100_);
  const TerminfoSearch search{.terminfo = dir("first").string(), .terminfo_dirs = dir("second").string()};
  EXPECT_EQ(find_terminfo_file("xjux", search), dir("second") / "x" / "xjux");
  // 0x78 is the code of "x". Each file added from here on goes to a place searched before the
  // previous hit, so the answer must change although the earlier files remain.
  write_bytes(dir("first") / "78" / "xjux", vt100_);
  EXPECT_EQ(find_terminfo_file("xjux", search), dir("first") / "78" / "xjux");
  write_bytes(dir("first") / "x" / "xjux", vt100_);
  EXPECT_EQ(find_terminfo_file("xjux", search), dir("first") / "x" / "xjux");
  EXPECT_FALSE(find_terminfo_file("nothere", search));
  // The home folder's .terminfo, when TERMINFO_DIRS is not set.
  write_bytes(dir("home") / ".terminfo" / "h" / "homejux", vt100_);
  EXPECT_EQ(find_terminfo_file("homejux", {.home = dir("home")}), dir("home") / ".terminfo" / "h" / "homejux");
  // The hex folder of a character beyond ASCII is its code point.
  write_bytes(dir("first") / "e9" / "\xc3\xa9jux", vt100_);
  // The bytes c3 a9 decode to U+00E9, hence "e9" and not the first byte's "c3".
  EXPECT_EQ(find_terminfo_file("\xc3\xa9jux", search), dir("first") / "e9" / "\xc3\xa9jux");
}

TEST_F(TerminfoSearchFiles, OnlyTheFirstFileFoundIsRead) {
  write_bytes(dir("first") / "j" / "jux", "damaged");
  write_bytes(dir("second") / "j" / "jux", vt100_);
  const TerminfoSearch search{.terminfo = dir("first").string(), .terminfo_dirs = dir("second").string()};
  // The sound entry in the second directory does not stand in for the damaged one; once that is
  // removed, the same search succeeds.
  EXPECT_FALSE(load_terminal_description("jux", search));
  fs::remove(dir("first") / "j" / "jux");
  const auto d = load_terminal_description("jux", search);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->names.front(), "vt100");
}

// A name is a file name within the directory, never a path out of it.
TEST_F(TerminfoSearchFiles, NamesThatLeaveTheDirectoryAreNotLookedUp) {
  write_bytes(dir("first") / "x" / "inside", vt100_);
  write_bytes(dir("first") / "." / "x" / "inside", vt100_);
  // The directory searched lies one level below the file, so "../x/inside" taken from its folder
  // "." would reach a file that exists. The refusal has to come from the name itself.
  const TerminfoSearch search{.terminfo = (dir("first") / "sub").string()};
  fs::create_directories(dir("first") / "sub" / ".");
  for (const char* name : {"", ".", "..", "../x/inside", "./x", "x/inside"}) {
    EXPECT_FALSE(find_terminfo_file(name, search)) << name;
  }
}

}  // namespace
