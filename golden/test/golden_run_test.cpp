// The golden workflow over one run object: bless, actual outputs, review
// items and unused goldens, held against a scratch golden folder.
#include "golden/golden_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "golden/actual_outputs.hpp"
#include "golden/blessed_files.hpp"
#include "golden/golden_compare.hpp"
#include "golden/review.hpp"
#include "golden/unused_goldens.hpp"
#include "platform/process/command.hpp"
#include "platform/process/crash_status.hpp"
#include "test_support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using golden::GoldenRun;
using golden::WorkflowSettings;

// Binary mode keeps "\n" as one byte on every system, so goldens compare byte for byte. The
// temporary stream is closed at the end of the statement, so the file can be read straight
// afterwards.
void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A tool run that exited with `code` after writing `out`.
platform::CapturedRun exited(std::int32_t code, std::string_view out = {}) {
  platform::CapturedRun run;
  run.status.code = code;
  // Output is added in two steps: the bytes are copied into the room obtained here, and commit
  // then counts them as part of the buffer.
  auto room = run.stdout_bytes.room(out.size());
  std::copy(out.begin(), out.end(), room.begin());
  run.stdout_bytes.commit(out.size());
  return run;
}
platform::CapturedRun killed(int signal, std::string_view out = {}) {
  platform::CapturedRun run = exited(0, out);
  // Replaces the whole status, so the code 0 set by exited() is gone and only the signal remains.
  run.status = {.code = std::nullopt, .signal = signal};
  return run;
}

// A whole run of a two-test suite, every test passed.
runner::RunEnd whole_run(bool human = true) {
  // The counts agree with each other and nothing is filtered out, so the run passes for a complete
  // one; tests change single fields from here.
  return {.suite_size = 2, .selected = 2, .passed = 2, .human_report = human};
}

// Gives each test its own golden folder with one case, "one", whose exit code is 0 and whose
// output is "old\n". The run is not made by the constructor: a test calls start() with the
// settings it wants, after placing extra goldens if it needs them.
class WorkflowRun : public ::testing::Test {
 protected:
  WorkflowRun() {
    fs::create_directories(goldens());
    write(goldens() / "one.exitcode", "0\n");
    write(goldens() / "one.stdout", "old\n");
    suite_.golden_dir = goldens();
  }
  fs::path goldens() const { return scratch_ / "goldens"; }
  // The comma drops emplace's result and returns the stored run. The reference holds until start()
  // is called again, which destroys that run.
  GoldenRun& start(WorkflowSettings settings) { return run_.emplace(suite_, std::move(settings), "tool"), *run_; }

  test_support::ScratchDir scratch_;
  golden::SuiteDescription suite_;
  std::optional<GoldenRun> run_;
};

TEST_F(WorkflowRun, BlessWritesWhatDiffersAndRecordsItOnce) {
  GoldenRun& run = start({.bless = true});
  // The result itself says whether settling worked; its value says whether bless has dealt with
  // the file. It is true here although the golden already matched, and false where the output is
  // still to be compared.
  auto same = golden::settle_exit_code(run, "one", exited(0));
  ASSERT_TRUE(same);
  EXPECT_TRUE(same.value());
  auto changed = golden::settle_stdout(run, "one", exited(0, "new\n"));
  ASSERT_TRUE(changed);
  EXPECT_TRUE(changed.value());
  auto missing = golden::settle_exit_code(run, "two", exited(-3));
  ASSERT_TRUE(missing);
  EXPECT_EQ(read(goldens() / "one.stdout"), "new\n");
  EXPECT_EQ(read(goldens() / "two.exitcode"), "-3\n");
  // Three files were settled but two are listed: one.exitcode already held "0\n", so it was
  // neither written nor recorded.
  EXPECT_EQ(run.blessed(), (std::vector<std::string>{(goldens() / "one.stdout").string(),
                                                     (goldens() / "two.exitcode").string()}));
  EXPECT_EQ(golden::blessed_files_line(run), "blessed 2 golden files: " + (goldens() / "one.stdout").string() + ", " +
                                                 (goldens() / "two.exitcode").string() + "\n\n");
}

TEST_F(WorkflowRun, BlessRefusesWhatIsNotARegularFile) {
  GoldenRun& run = start({.bless = true});
  // A directory under the golden's name makes the path exist without being a file that can be
  // written.
  fs::create_directory(goldens() / "dir.exitcode");
  auto refused = golden::settle_exit_code(run, "dir", exited(1));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message,
            "Failed to write " + (goldens() / "dir.exitcode").string() + ": it is not a regular file");
  EXPECT_TRUE(run.blessed().empty());
}

// A crash is compared, never blessed: bless fails the test unless the golden
// already holds what the crash gave, and nothing is kept for review.
TEST_F(WorkflowRun, BlessRefusesACrash) {
  GoldenRun& run = start({.bless = true});
  const platform::CapturedRun crash = killed(11);
  auto refused = golden::settle_exit_code(run, "one", crash);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "Failed to bless " + (goldens() / "one.exitcode").string() + ": the tool ended by " +
                                         *platform::crash_description(crash.status) +
                                         ", and a crash is never blessed; nothing was written");
  // Output cut short by a crash is refused just as the exit code is, so the partial "cut sh"
  // cannot replace "old\n".
  auto output = golden::settle_stdout(run, "one", killed(9, "cut sh"));
  ASSERT_FALSE(output);
  EXPECT_TRUE(output.error().message.starts_with("Failed to bless " + (goldens() / "one.stdout").string()));
  // A run ended by a signal has no exit code and counts as -1, so a golden holding -1 is one it
  // can match.
  write(goldens() / "one.exitcode", "-1\n");
  auto by_hand = golden::settle_exit_code(run, "one", killed(9));
  ASSERT_TRUE(by_hand);
  EXPECT_FALSE(by_hand.value());  // compared as it is: -1 against -1
  EXPECT_EQ(read(goldens() / "one.exitcode"), "-1\n");
  EXPECT_EQ(read(goldens() / "one.stdout"), "old\n");
  EXPECT_TRUE(run.blessed().empty());
}

TEST_F(WorkflowRun, WithoutBlessNothingIsSettledOrWritten) {
  GoldenRun& run = start({});
  auto differs = golden::settle_stdout(run, "one", exited(0, "new\n"));
  ASSERT_TRUE(differs);
  EXPECT_FALSE(differs.value());
  EXPECT_EQ(read(goldens() / "one.stdout"), "old\n");
  EXPECT_TRUE(run.blessed().empty());
  EXPECT_TRUE(run.review_items().empty());
}

TEST_F(WorkflowRun, ActualOutputsKeepWhatDiffers) {
  const fs::path actual = scratch_ / "actual";
  GoldenRun& run = start({.actual_dir = actual});
  // Called before anything is settled, since the folder does not exist yet and the differing
  // outputs are written into it.
  ASSERT_TRUE(golden::prepare_actual_dir(run.settings()));
  ASSERT_TRUE(golden::settle_exit_code(run, "one", exited(0)));  // matches: nothing kept
  ASSERT_TRUE(golden::settle_stdout(run, "one", exited(0, "new\n")));
  ASSERT_TRUE(golden::settle_exit_code(run, "two", exited(4)));  // missing golden
  EXPECT_EQ(read(actual / "one.stdout"), "new\n");
  EXPECT_EQ(read(actual / "two.exitcode"), "4\n");
  EXPECT_FALSE(fs::exists(actual / "one.exitcode"));
  EXPECT_EQ(golden::actual_dir_line(run), "wrote 2 actual outputs to " + actual.string() + "\n\n");
}

TEST_F(WorkflowRun, ReviewItemsAreSortedReplacedAndWithdrawn) {
  GoldenRun& run = start({.review = true});
  ASSERT_TRUE(golden::settle_stdout(run, "one", exited(0, "first try\n")));
  ASSERT_TRUE(golden::settle_exit_code(run, "two", exited(1)));
  ASSERT_TRUE(golden::settle_exit_code(run, "one", exited(5)));
  ASSERT_TRUE(golden::settle_stdout(run, "one", exited(0, "second try\n")));  // replaces the first try's item
  // Four settlings leave three items, as the second try for one.stdout took the first one's place.
  // They come back in path order, not in the order they were made.
  auto items = run.review_items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].path, goldens() / "one.exitcode");
  EXPECT_EQ(items[1].path, goldens() / "one.stdout");
  EXPECT_EQ(items[1].actual, "second try\n");
  EXPECT_EQ(items[2].path, goldens() / "two.exitcode");
  // Exit code 0 matches the golden, so the item left by the earlier 5 is withdrawn and two remain.
  ASSERT_TRUE(golden::settle_exit_code(run, "one", exited(0)));  // a later try matched
  EXPECT_EQ(run.review_items().size(), 2u);
  // A run without a human report gets only a line of explanation, and the goldens stay as they
  // were.
  EXPECT_EQ(golden::review_after_run(run, whole_run(false)).lines,
            "review: only a pretty or terse report is reviewed; 2 differing golden files not reviewed, "
            "nothing written\n\n");
  EXPECT_EQ(read(goldens() / "one.stdout"), "old\n");
}

TEST_F(WorkflowRun, UnusedGoldensAreTheFilesNoTestRead) {
  write(goldens() / "stale.stdout", "");
  GoldenRun& run = start({.unused = golden::UnusedGoldens::Fail});
  // Settling a file is what marks it as read, even when it matches. Both files of "one" are
  // settled here, which leaves stale.stdout as the only unused one.
  ASSERT_TRUE(golden::settle_exit_code(run, "one", exited(0)));
  ASSERT_TRUE(golden::settle_stdout(run, "one", exited(0, "old\n")));
  const runner::RunEndNote note = golden::unused_goldens_note(run, whole_run());
  EXPECT_EQ(note.lines, "1 unused golden file: " + (goldens() / "stale.stdout").string() + "\n\n");
  EXPECT_TRUE(note.fails_run);
  runner::RunEnd filtered = whole_run();
  // This count alone is enough to stop the judgement: a test that did not run may be the one that
  // reads the file.
  filtered.filtered_out = 1;
  EXPECT_EQ(golden::unused_goldens_note(run, filtered).lines,
            "unused golden files not judged: not every test of the suite ran (filters, skips or shards)\n\n");
}

}  // namespace
