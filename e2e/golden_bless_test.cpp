// Blessing: JUX_BLESS=1 writes the actual values of failed golden
// comparisons into the golden files.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "e2e/golden_fixture.hpp"
#include "e2e/report_tools.hpp"
#include "test_support/scratch_dir.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;

fs::path golden_path(const std::string& name) { return e2e::fixture_root() / "tests/golden/jux" / name; }
std::string golden_bytes(const std::string& name) { return e2e::read_file(golden_path(name)); }

const e2e::EnvChanges kBless{{"JUX_BLESS", "1"}};

std::string blessed_line(const std::vector<std::string>& names) {
  std::string line = "blessed " + std::to_string(names.size()) + (names.size() == 1 ? " golden file: " : " golden files: ");
  for (std::size_t i = 0; i < names.size(); ++i) line += (i ? ", " : "") + golden_path(names[i]).string();
  return line + "\n\n";
}

// Files of the golden folder that are not golden files (a temporary one left behind).
std::vector<std::string> stray_files() {
  std::vector<std::string> stray;
  for (const auto& entry : fs::directory_iterator(golden_path("").parent_path())) {
    std::string name = entry.path().filename().string();
    if (!name.ends_with(".exitcode") && !name.ends_with(".stdout")) stray.push_back(name);
  }
  return stray;
}

class GoldenBless : public GoldenSuite {};

// An edited exit code and an edited output fail a plain run; the blessing run
// passes, names the files and restores them byte for byte; the next plain run
// passes with nothing written.
TEST_F(GoldenBless, RestoresEditedGoldensAndTheNextRunPasses) {
  const std::string exitcode = golden_bytes("setup.exitcode");
  const std::string stdout_bytes = golden_bytes("list_empty.stdout");
  golden("setup.exitcode", "7\n");
  golden("list_empty.stdout", "stale\r\n");
  const std::vector<std::string> args{"--test-threads", "1", "--exact", "golden_setup", "golden_list_empty"};
  const std::vector<std::string> tests{"golden_list_empty", "golden_setup"};

  EXPECT_EQ(suite(args).status, 101);

  auto blessing = suite(args, kBless);
  EXPECT_EQ(blessing.status, 0);
  EXPECT_EQ(e2e::scrub(blessing.out),
            passed_run(tests) + blessed_line({"list_empty.stdout", "setup.exitcode"}));
  EXPECT_EQ(blessing.err, "");
  EXPECT_EQ(golden_bytes("setup.exitcode"), exitcode);
  EXPECT_EQ(golden_bytes("list_empty.stdout"), stdout_bytes);
  EXPECT_EQ(stray_files(), std::vector<std::string>{});

  auto plain = suite(args);
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(e2e::scrub(plain.out), passed_run(tests));

  // Nothing differs now: a blessing run writes nothing and adds no line.
  auto again = suite(args, kBless);
  EXPECT_EQ(e2e::scrub(again.out), passed_run(tests));
}

// With a JSON or JUnit report on standard output, the line naming the files
// goes to standard error: the report stays the report alone.
TEST_F(GoldenBless, MachineReportsLeaveTheLineToStandardError) {
  for (const std::string format : {"json", "junit"}) {
    golden("setup.exitcode", "7\n");
    auto r = suite({"-Z", "unstable-options", "--format", format, "--exact", "golden_setup"},
                   {{"JUX_BLESS", "1"}, {"JUX_TEST_UNSTABLE", "1"}});
    EXPECT_EQ(r.status, 0) << format;
    EXPECT_EQ(r.err, blessed_line({"setup.exitcode"})) << format;
    EXPECT_EQ(r.out.find("blessed 1 golden file"), std::string::npos) << format << r.out;
    if (format == "json") {
      EXPECT_EQ(e2e::json_lines_problem(r.out), "");
    }
  }
}

// A test's captured output names each file it wrote.
TEST_F(GoldenBless, CapturedOutputNamesTheFilesWritten) {
  golden("list_empty.exitcode", "3\n");
  golden("list_empty.stdout", "");
  auto r = suite({"--show-output", "--exact", "golden_list_empty"}, kBless);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("---- golden_list_empty stdout ----\nblessed " + golden_path("list_empty.exitcode").string() +
                       "\nblessed " + golden_path("list_empty.stdout").string() + "\n"),
            std::string::npos)
      << r.out;
}

TEST_F(GoldenBless, MissingGoldenFilesAreCreated) {
  const std::string exitcode = golden_bytes("deliver_no_target.exitcode");
  const std::string stdout_bytes = golden_bytes("list_empty.stdout");
  remove_golden("deliver_no_target.exitcode");
  remove_golden("list_empty.stdout");
  auto r = suite({"--test-threads", "1", "--exact", "golden_deliver_no_target", "golden_list_empty"}, kBless);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), passed_run({"golden_deliver_no_target", "golden_list_empty"}) +
                                     blessed_line({"deliver_no_target.exitcode", "list_empty.stdout"}));
  EXPECT_EQ(golden_bytes("deliver_no_target.exitcode"), exitcode);
  EXPECT_EQ(golden_bytes("list_empty.stdout"), stdout_bytes);
}

// Only the selected tests run, so only their files are written; the terse
// report ends with the same line.
TEST_F(GoldenBless, FiltersLimitWhatIsBlessed) {
  golden("setup.exitcode", "7\n");
  golden("stop_all.exitcode", "9\n");
  auto r = suite({"--format", "terse", "--exact", "golden_setup"}, kBless);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(e2e::scrub(r.out).ends_with("finished in #s\n\n" + blessed_line({"setup.exitcode"}))) << r.out;
  EXPECT_EQ(golden_bytes("setup.exitcode"), "0\n");
  EXPECT_EQ(golden_bytes("stop_all.exitcode"), "9\n");
}

// Marker and ready-file checks still fail, and a tool that cannot be started
// writes nothing.
TEST_F(GoldenBless, OtherChecksStillFail) {
  golden("unknown_cmd.exitcode", "5\n");
  std::string tool = other_tool("exit 2\n");
  auto r = suite({"--exact", "golden_unknown_cmd"}, {{"JUX_BLESS", "1"}, {"JUX_BINARY", tool}});
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find("unknown_cmd stderr should mention 'foobar', got: "), std::string::npos) << r.out;
  EXPECT_EQ(golden_bytes("unknown_cmd.exitcode"), "2\n");  // written before the marker check failed
  EXPECT_NE(r.out.find(blessed_line({"unknown_cmd.exitcode"})), std::string::npos) << r.out;

  golden("stop_all.exitcode", "5\n");
  auto missing = suite({"--exact", "golden_stop_all"}, {{"JUX_BLESS", "1"}, {"JUX_BINARY", "/no/such/tool"}});
  EXPECT_EQ(missing.status, 101);
  EXPECT_EQ(golden_bytes("stop_all.exitcode"), "5\n");
  EXPECT_EQ(missing.out.find("blessed"), std::string::npos) << missing.out;
}

// A golden folder that cannot be written: the test fails with the error and
// the file keeps its content, with nothing left beside it. When the tests run
// as root, who may write anywhere, the suite runs as root still but without
// the capabilities that override file permissions: another user might not
// reach the fixture at all (a clone inside a folder only its owner enters).
TEST_F(GoldenBless, ReadOnlyGoldenFolderFailsCleanly) {
  golden("setup.exitcode", "7\n");
  const fs::path dir = golden_path("").parent_path();
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  e2e::EnvChanges env = kBless;
  e2e::ProcessResult r;
  if (::geteuid() == 0) {
    r = run_suite("/usr/bin/setpriv",
                  {"--bounding-set=-dac_override,-dac_read_search", e2e::golden_jux_fixture(), "--exact",
                   "golden_setup"},
                  env);
  } else {
    r = suite({"--exact", "golden_setup"}, env);
  }
  ::chmod(dir.c_str(), 0755);
  if (r.err.starts_with("setpriv: ")) GTEST_SKIP() << "root cannot give up its file capabilities here: " << r.err;
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find("Failed to write " + golden_path("setup.exitcode").string() +
                       ": Permission denied (os error 13)\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("blessed"), std::string::npos) << r.out;
  EXPECT_EQ(golden_bytes("setup.exitcode"), "7\n");
  EXPECT_EQ(stray_files(), std::vector<std::string>{});
}

// The file blessed keeps its mode: a golden only its owner may read, or one
// marked executable, is replaced by one with the same permissions.
TEST_F(GoldenBless, KeepsTheGoldenFilesMode) {
  for (const fs::perms mode : {fs::perms(0600), fs::perms(0755)}) {
    golden("setup.exitcode", "7\n");
    fs::permissions(golden_path("setup.exitcode"), mode);
    auto r = suite({"--exact", "golden_setup"}, kBless);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(golden_bytes("setup.exitcode"), "0\n");
    EXPECT_EQ(fs::status(golden_path("setup.exitcode")).permissions(), mode)
        << std::oct << static_cast<unsigned>(mode);
  }
}

// The new bytes are on the disk before their file takes the golden's name:
// the temporary file is synced, by the thread that renames it, before the
// rename, so a crash of the machine cannot leave an empty golden. Seen in
// the system calls that strace shows.
TEST_F(GoldenBless, SyncsTheNewFileBeforeTheRename) {
  if (e2e::run({.program = "/bin/sh", .args = {"-c", "command -v strace"}}).status != 0) {
    GTEST_SKIP() << "strace is not installed";
  }
  golden("setup.exitcode", "7\n");
  const fs::path trace = notes() / "trace";
  e2e::EnvChanges env = kBless;
  // LeakSanitizer cannot work under ptrace and would end the suite and its tool.
  if (e2e::kSanitized) env.emplace("ASAN_OPTIONS", "detect_leaks=0");
  auto r = run_suite("/bin/sh",
                     {"-c", "exec strace -f -y -qq -e trace=fsync,fdatasync,rename,renameat,renameat2 -o \"$1\" \"$2\" "
                            "--exact golden_setup",
                      "sh", trace.string(), e2e::golden_jux_fixture()},
                     env);
  if (r.status != 0 && r.err.find("strace: ") != std::string::npos) {
    GTEST_SKIP() << "strace cannot trace here: " << r.err;
  }
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(golden_bytes("setup.exitcode"), "0\n");
  // "PID fsync(3</path/.setup.exitcode.N-0>) = 0", then
  // "PID rename(\"/path/.setup.exitcode.N-0\", \"/path/setup.exitcode\") = 0".
  const std::string temp_prefix = golden_path(".setup.exitcode.").string();
  std::istringstream lines(e2e::read_file(trace));
  std::string synced_by, synced;  // thread and file of the last sync of a temporary file
  bool renamed = false;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string thread, call;
    fields >> thread >> call;
    if (call.starts_with("fsync(") || call.starts_with("fdatasync(")) {
      const std::size_t at = line.find("<" + temp_prefix);
      if (at != std::string::npos && line.ends_with(") = 0")) {
        synced_by = thread;
        synced = line.substr(at + 1, line.find('>', at) - at - 1);
      }
    } else if (call.starts_with("rename") && line.find(golden_path("").string()) != std::string::npos) {
      // (A sandbox home moves into place too, from beside the run's record.)
      EXPECT_FALSE(renamed) << line;
      renamed = true;
      EXPECT_NE(line.find("\"" + golden_path("setup.exitcode").string() + "\""), std::string::npos) << line;
      EXPECT_FALSE(synced.empty()) << "renamed before any sync: " << line;
      EXPECT_NE(line.find("(\"" + synced + "\", "), std::string::npos) << "not the file synced: " << line;
      EXPECT_EQ(thread, synced_by) << line;
    }
  }
  EXPECT_TRUE(renamed) << e2e::read_file(trace);
}

// A write that fails part way (the file-size limit, with SIGXFSZ ignored as
// a shell's trap leaves it) and a rename that the system refuses (a golden
// of another user in a sticky folder of another user, which root without
// CAP_FOWNER may not replace): the test fails with the error, the golden
// keeps its bytes, and the temporary file is gone.
TEST_F(GoldenBless, FailedWriteOrRenameLeavesNoTemporaryFile) {
  // 300 kB of output where the golden holds one line: more than the limit.
  const std::string tool = other_tool(
      "head -c 300000 /dev/zero | tr '\\0' x\n"
      "echo 'No online listeners. Pass --all to include offline.' >&2\n");
  e2e::EnvChanges env = kBless;
  env.emplace("JUX_BINARY", tool);
  const std::string before = golden_bytes("list_empty.stdout");
  auto cut = run_suite("/bin/sh",
                       {"-c", "trap '' XFSZ; exec /usr/bin/prlimit --fsize=100000 \"$@\"", "sh",
                        e2e::golden_jux_fixture(), "--exact", "golden_list_empty"},
                       env);
  EXPECT_EQ(cut.status, 101) << cut.err;
  EXPECT_NE(cut.out.find("Failed to write " + golden_path("list_empty.stdout").string() +
                         ": File too large (os error 27)\n"),
            std::string::npos)
      << cut.out.substr(0, 2000);
  EXPECT_EQ(golden_bytes("list_empty.stdout"), before);
  EXPECT_EQ(stray_files(), std::vector<std::string>{});

  if (::geteuid() != 0) GTEST_SKIP() << "only root can hand a golden and its folder to another user";
  const fs::path dir = golden_path("").parent_path();
  golden("setup.exitcode", "7\n");
  ASSERT_EQ(::chown(golden_path("setup.exitcode").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
  auto refused = run_suite("/usr/bin/setpriv",
                           {"--bounding-set=-fowner,-dac_override,-dac_read_search", e2e::golden_jux_fixture(),
                            "--exact", "golden_setup"},
                           kBless);
  ::chmod(dir.c_str(), 0755);
  ::chown(dir.c_str(), 0, 0);
  if (refused.err.starts_with("setpriv: ")) GTEST_SKIP() << "root cannot give up its capabilities here: " << refused.err;
  EXPECT_EQ(refused.status, 101);
  EXPECT_NE(refused.out.find("Failed to write " + golden_path("setup.exitcode").string() +
                             ": Operation not permitted (os error 1)\n"),
            std::string::npos)
      << refused.out;
  EXPECT_EQ(golden_bytes("setup.exitcode"), "7\n");
  EXPECT_EQ(stray_files(), std::vector<std::string>{});
}

// A golden that is a link into the golden folder (shared between cases) is
// blessed through the link: the file it leads to takes the new bytes and the
// link stays a link.
TEST_F(GoldenBless, LinkWithinTheGoldenFolderIsFollowed) {
  const std::string stdout_bytes = golden_bytes("list_empty.stdout");
  golden("shared.stdout", "stale\n");
  remove_golden("list_empty.stdout");
  fs::create_directories(golden_path("more"));
  fs::create_symlink("../shared.stdout", golden_path("more/list.stdout"));
  fs::create_symlink("more/list.stdout", golden_path("list_empty.stdout"));  // a chain of two
  auto r = suite({"--exact", "golden_list_empty"}, kBless);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(e2e::scrub(r.out), passed_run({"golden_list_empty"}) + blessed_line({"list_empty.stdout"}));
  EXPECT_TRUE(fs::is_symlink(golden_path("list_empty.stdout")));
  EXPECT_EQ(fs::read_symlink(golden_path("list_empty.stdout")), "more/list.stdout");
  EXPECT_EQ(golden_bytes("shared.stdout"), stdout_bytes);
  EXPECT_EQ(stray_files(), std::vector<std::string>{"more"});
}

// What a bless must not write through: each fails the test with the reason,
// stays as it was, and nothing is written anywhere. A FIFO is not even read
// (that would wait for ever).
TEST_F(GoldenBless, RefusesWhatIsNotARegularFileInTheGoldenFolder) {
  const test_support::ScratchDir outside("jux_bless_outside_");
  e2e::write_file(outside.path() / "precious", "keep me\n");
  // As the message names them: every link resolved.
  const fs::path precious = fs::canonical(outside.path() / "precious");
  const fs::path missing = fs::canonical(outside.path()) / "new";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string reason;
  };
  const Case cases[] = {
      {"link leading out of the folder", [&](const fs::path& p) { fs::create_symlink(precious, p); },
       "it is a link that leads out of the golden folder, to " + precious.string()},
      {"relative link climbing out",
       [&](const fs::path& p) { fs::create_symlink(fs::relative(precious, p.parent_path()), p); },
       "it is a link that leads out of the golden folder, to " + precious.string()},
      {"link to a missing file outside", [&](const fs::path& p) { fs::create_symlink(missing, p); },
       "it is a link that leads out of the golden folder, to " + missing.string()},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "it is not a regular file"},
      {"directory", [](const fs::path& p) { fs::create_directory(p); }, "it is not a regular file"},
  };
  for (const auto& c : cases) {
    remove_golden("setup.exitcode");
    c.make(golden_path("setup.exitcode"));
    const auto before = fs::symlink_status(golden_path("setup.exitcode")).type();
    auto r = suite({"--exact", "golden_setup"}, kBless);
    EXPECT_EQ(r.status, 101) << c.what;
    EXPECT_EQ(e2e::scrub(r.out),
              failed_run({{"golden_setup", call_site("tests/golden_jux.cpp", "fail_test(settled.error().message)"),
                           "Failed to write " + golden_path("setup.exitcode").string() + ": " + c.reason}}))
        << c.what;
    EXPECT_EQ(fs::symlink_status(golden_path("setup.exitcode")).type(), before) << c.what;
    EXPECT_EQ(e2e::read_file(precious), "keep me\n") << c.what;
    EXPECT_FALSE(fs::exists(missing)) << c.what;
    fs::remove_all(golden_path("setup.exitcode"));
  }
}

}  // namespace
}  // namespace golden_e2e
