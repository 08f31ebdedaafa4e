// A large output mismatch costs memory in proportion: the output and its
// failure message once, made in place in the test's captured output. A
// line diff of it stays within a budget, and a failure too large to
// describe still fails the test, saying so.
#include <fstream>
#include <iostream>

#include "e2e/golden_fixture.hpp"
#include "test_support/scratch_dir.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;

constexpr long kMiB = 1024;  // in KiB
constexpr std::size_t kLines = 50'000'000;  // 100 MB of "y\n"
// Its debug form: "121, 10, " for each line, less the last ", ", in brackets.
constexpr std::size_t kLeftSize = 9 * kLines - 2 + 2;
const std::string kGolden = "listeners: 0\n";
const std::string kGoldenDebug = "[108, 105, 115, 116, 101, 110, 101, 114, 115, 58, 32, 48, 10]";
const std::string kHint = "note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure\n";

std::string read_range(const fs::path& path, std::size_t from, std::size_t count) {
  std::ifstream file(path, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(from));
  std::string bytes(count, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

class MismatchMemory : public GoldenSuite {
 protected:
  void SetUp() override {
    GoldenSuite::SetUp();
    if (e2e::kSanitized) GTEST_SKIP() << "a sanitizer's own memory would be measured too";
    golden("list_empty.stdout", kGolden);
    default_tool("yes | head -c " + std::to_string(2 * kLines) +
                 "\necho 'No online listeners. Pass --all to include offline.' >&2\n");
  }

  // The run with its report in a file (not in this process's memory).
  e2e::ProcessResult run(const std::string& program, std::vector<std::string> args, e2e::EnvChanges env) {
    env.emplace("TMPDIR", tmp().string());
    return e2e::run(
        {.program = program, .args = std::move(args), .env = std::move(env), .stdout_file = report_.string()});
  }

  // The report holds the whole message, byte for byte where it is known:
  // before the left side, the left side's size, its ends, and all after it.
  void expect_whole_report(const std::string& after_hint) {
    const std::string before = "\nrunning 1 test\ntest golden_list_empty ... FAILED\n\nfailures:\n\n"
                               "---- golden_list_empty stdout ----\n\nthread 'golden_list_empty' (#) panicked at " +
                               call_site("tests/golden_jux.cpp", "check_stdout(out") +
                               ":\nassertion `left == right` failed\n  left: ";
    const std::size_t size = fs::file_size(report_);
    // The thread id's digits in place of "#".
    const std::string head = read_range(report_, 0, 400);
    const std::size_t left_at = head.find("  left: ") + 8;
    EXPECT_EQ(e2e::scrub(head.substr(0, left_at)), before);
    EXPECT_EQ(read_range(report_, left_at, 16), "[121, 10, 121, 1");
    EXPECT_EQ(read_range(report_, left_at + kLeftSize - 16, 16), "21, 10, 121, 10]");
    ASSERT_GT(size, left_at + kLeftSize);
    EXPECT_EQ(e2e::scrub(read_range(report_, left_at + kLeftSize, size - left_at - kLeftSize)),
              "\n right: " + kGoldenDebug + "\n" + kHint + after_hint +
                  "\n\nfailures:\n    golden_list_empty\n\ntest result: FAILED. 0 passed; 1 failed; 0 ignored; "
                  "0 measured; " + e2e::filtered_out(1) + "; finished in #s\n\n");
  }

  const test_support::ScratchDir out_{"jux_mismatch_"};
  const fs::path report_ = out_.path() / "report";
};

TEST_F(MismatchMemory, HundredMegabytesPeakAtOutputMessageAndCapture) {
  const auto r = run(e2e::golden_jux_fixture(), {"--exact", "golden_list_empty"}, {});
  EXPECT_EQ(r.status, 101) << r.err;
  EXPECT_EQ(r.err, "");
  expect_whole_report("");
  // 95 MiB of output and 429 MiB of message, each held once, with a tenth
  // more for the rest.
  constexpr long kHeldOnce = static_cast<long>((2 * kLines + kLeftSize) / 1024);
  EXPECT_LE(r.peak_rss_kib, kHeldOnce * 11 / 10);
  std::cout << "peak memory: " << r.peak_rss_kib / kMiB << " MiB\n";
}

TEST_F(MismatchMemory, LineDiffOfHundredMegabytesStaysWithinItsBudget) {
  const auto r = run(e2e::golden_jux_fixture(), {"--exact", "golden_list_empty"}, {{"JUX_DIFF", "1"}});
  EXPECT_EQ(r.status, 101) << r.err;
  EXPECT_EQ(r.err, "");
  expect_whole_report("--- " + (e2e::fixture_root() / "tests/golden/jux/list_empty.stdout").string() +
                      "\n+++ actual\n@@ -1 +1,50000000 @@\n"
                      "\\ 1 line against 50000000 lines, too many to compare line by line\n");
  EXPECT_LE(r.peak_rss_kib, 2048 * kMiB);
  std::cout << "peak memory: " << r.peak_rss_kib / kMiB << " MiB\n";
}

// Under an address-space limit that holds the output but not its message,
// the test fails all the same, with the sizes.
TEST_F(MismatchMemory, TooLargeToDescribeStillFails) {
  if (!fs::exists("/usr/bin/prlimit")) GTEST_SKIP() << "no /usr/bin/prlimit";
  const auto r = run("/usr/bin/prlimit", {"--as=419430400", e2e::golden_jux_fixture(), "--exact", "golden_list_empty"},
                     {});
  EXPECT_EQ(r.status, 101) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(e2e::scrub(e2e::read_file(report_)),
            failed_run({{"golden_list_empty", call_site("tests/golden_jux.cpp", "check_stdout(out"),
                         "assertion `left == right` failed: 100000000 bytes against 13 bytes, too large to show in "
                         "the memory available"}}));
}

}  // namespace
}  // namespace golden_e2e
