// Colours as a user sees them: golden_jux run with TERM, TERMINFO and
// MSYSCON settings, on a real terminal (tmux), into a file, and with terminal
// descriptions compiled for the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "e2e/harness.hpp"
#include "test_support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kEsc = "\x1b";

// The report of one passing test, with `ok` standing for each result word.
std::string report(const std::string& ok) {
  return "\nrunning 1 test\ntest golden_list_empty ... " + ok + "\n\ntest result: " + ok +
         ". 1 passed; 0 failed; 0 ignored; 0 measured; " + e2e::filtered_out(1) + "; finished in #s\n\n";
}

std::string unique_name(const char* prefix) {
  return prefix + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
}

class Terminal : public ::testing::Test {
 protected:
  e2e::ProcessResult run(e2e::EnvChanges env, std::vector<std::string> args = {"--color", "always"},
                           std::optional<std::string> stdout_file = std::nullopt) {
    args.push_back("golden_list_empty");
    for (const char* name : {"TERM", "TERMINFO", "TERMINFO_DIRS", "MSYSCON"}) env.emplace(name, std::nullopt);
    env.emplace("HOME", dir_.string());  // no ~/.terminfo of the user's
    return e2e::run({.program = e2e::golden_jux(), .args = args, .env = env, .stdout_file = stdout_file});
  }

  // Compiles a terminal description into the test's own TERMINFO folder.
  std::string compile(const std::string& source) {
    e2e::write_file(dir_ / "entry.src", source);
    const auto r = e2e::run({.program = "/bin/sh",
                               .args = {"-c", "tic -x -o \"$1\" \"$2\" 2>/dev/null", "sh", terminfo().string(),
                                        (dir_ / "entry.src").string()}});
    EXPECT_EQ(r.status, 0) << "tic failed: " << r.err;
    return terminfo().string();
  }
  fs::path terminfo() const { return dir_ / "terminfo"; }

  const test_support::ScratchDir scratch_{"jux-terminal-"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(Terminal, NoTermWritesNoEscapeOnPosix) {
  const auto r = run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), report("ok"));
}

TEST_F(Terminal, UnknownTermUnderMinttyUsesTheBuiltInDescription) {
  const auto r = run({{"TERM", "no-such-terminal"}, {"MSYSCON", "mintty.exe"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), report(kEsc + "[32mok" + kEsc + "[0m"));
  // Only exactly mintty.exe chooses it; otherwise the console writes plain.
  for (const char* other : {"", "mintty", "MINTTY.EXE", "xterm"}) {
    const auto plain = run({{"TERM", "no-such-terminal"}, {"MSYSCON", other}});
    EXPECT_EQ(e2e::scrub(plain.out), report("ok")) << other;
  }
}

// TERM's own description comes first, with its own sequences.
TEST_F(Terminal, TheDescriptionThatTermNamesDrivesTheColours) {
  const auto dir = compile(
      "jux-brackets|test terminal,\n\tcolors#8, setaf=<fg%p1%d>, setab=<bg%p1%d>, sgr0=</>,\n"
      "jux-plain|no colours,\n\top=<op>,\n");
  auto r = run({{"TERM", "jux-brackets"}, {"TERMINFO", dir}, {"MSYSCON", "mintty.exe"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), report("<fg2>ok</>"));
  // Found through TERMINFO_DIRS (after an empty entry) just the same.
  r = run({{"TERM", "jux-brackets"}, {"TERMINFO_DIRS", ":" + dir}});
  EXPECT_EQ(e2e::scrub(r.out), report("<fg2>ok</>"));
  // Without setaf and setab: no colour, but the reset is still written.
  r = run({{"TERM", "jux-plain"}, {"TERMINFO", dir}});
  EXPECT_EQ(e2e::scrub(r.out), report("ok<op>"));
}

TEST_F(Terminal, ADamagedDescriptionIsPassedOverSilently) {
  e2e::write_file(terminfo() / "j" / "jux-damaged", std::string("\x1a\x01\x10\x00", 4));
  const auto r = run({{"TERM", "jux-damaged"}, {"TERMINFO", terminfo().string()}, {"MSYSCON", "mintty.exe"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(e2e::scrub(r.out), report(kEsc + "[32mok" + kEsc + "[0m"));
}

TEST_F(Terminal, AnExpansionErrorEndsTheRunWithItsText) {
  const auto dir = compile("jux-broken|broken setaf,\n\tcolors#8, setaf=%p1%+, setab=x, sgr0=</>,\n");
  const auto r = run({{"TERM", "jux-broken"}, {"TERMINFO", dir}});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "\nrunning 1 test\ntest golden_list_empty ... ");
  EXPECT_NE(r.err.find("Custom { kind: Other, error: \"stack is empty\" }\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << r.err;
}

TEST_F(Terminal, AutoWritesNoEscapeIntoAFile) {
  const auto file = dir_ / "out.txt";
  const auto r = run({{"TERM", "xterm-256color"}}, {"--color", "auto"}, file.string());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(e2e::read_file(file)), report("ok"));
}

// The real thing: a pseudo-terminal under tmux, read back with its colours.
TEST_F(Terminal, AutoColoursOkGreenOnARealTerminal) {
  const std::string socket = unique_name("jux-echo-");
  const std::string done = unique_name("jux-done-");
  const std::string script =
      "tmux -L \"$1\" -f /dev/null new-session -d -s terminal -x 160 -y 20 "
      "\"env TERM=xterm-256color HOME='$4' '$3' --color auto golden_list_empty; "
      "tmux -L '$1' wait-for -S '$2'; exec cat\" && "
      "timeout 60 tmux -L \"$1\" wait-for \"$2\" && tmux -L \"$1\" capture-pane -e -p -t terminal; "
      "status=$?; tmux -L \"$1\" kill-server; exit $status";
  const auto r = e2e::run({.program = "/bin/sh",
                             .args = {"-c", script, "sh", socket, done, e2e::golden_jux(), dir_.string()},
                             .env = {{"TERM", "xterm-256color"}, {"TMUX", std::nullopt}}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("test golden_list_empty ... " + kEsc + "[32mok"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("test result: " + kEsc + "[32mok"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 passed; 0 failed; 0 ignored; 0 measured; " + e2e::filtered_out(1)), std::string::npos)
      << r.out;
}

}  // namespace
