// The run loops, driven with a shortened slow-test deadline.
#include "runner/execution/execution.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <thread>

#include "platform/thread/thread_identity.hpp"
#include "runner/core/test_failure.hpp"
#include "runner/failure/body_failure.hpp"
#include "runner/failure/capture.hpp"

namespace runner {
namespace {
using namespace std::chrono_literals;
using Kind = TestOutcome::Kind;

// An empty optional is how a body says that it passed.
TestBody passing() {
  return [] { return std::optional<std::string>(); };
}
// The duration is captured by value because the body runs after this call has returned.
TestBody sleeping(std::chrono::milliseconds ms) {
  return [ms] {
    std::this_thread::sleep_for(ms);
    return std::optional<std::string>();
  };
}
// Fails by throwing a TestFailure instead of returning a message; the Recorder shows this outcome
// as "failed".
TestBody failing() {
  return []() -> std::optional<std::string> { throw TestFailure{"boom", {}}; };
}

TestEntry entry(std::string_view name, TestBody body) {
  TestEntry e;
  e.name = name;
  e.body = std::move(body);
  return e;
}

// Events as short lines: "start a", "slow a", "done a ok".
struct Recorder {
  // The lines hold only names and outcomes in order of arrival; tests that look at captured
  // output, times or messages use the finished list.
  std::vector<std::string> lines;
  std::vector<FinishedTest> finished;
  platform::Status operator()(const RunEvent& event) {
    if (auto* e = std::get_if<FilteredCount>(&event)) lines.push_back("filtered " + std::to_string(e->count));
    if (auto* e = std::get_if<RunStart>(&event)) lines.push_back("run " + std::to_string(e->test_count));
    if (auto* e = std::get_if<TestStarted>(&event)) lines.push_back("start " + std::string(e->entry.name));
    if (auto* e = std::get_if<SlowTest>(&event)) lines.push_back("slow " + std::string(e->entry.name));
    if (auto* e = std::get_if<TestFinished>(&event)) {
      static const char* const words[] = {"ok", "failed", "failed:", "ignored", "time"};
      // The outcome's kind is used as the index, so the words must stand in the order of the
      // enum's values.
      lines.push_back("done " + std::string(e->test.entry.name) + " " + words[static_cast<int>(e->test.outcome.kind)]);
      finished.push_back(e->test);
    }
    // An empty status tells the run to go on; SinkErrorEndsTheRun shows what an error does.
    return {};
  }
};

RunOptions threads(std::size_t n) {
  RunOptions options;
  options.thread_count = n;
  return options;
}

// The thread count in the settings is overwritten from the options, 1 when they give none, so
// callers only choose the other settings. The recorder is passed by std::ref so that the events
// reach this object and not a copy of it.
Recorder run(const RunOptions& options, const std::vector<TestEntry>& table, ExecutionSettings settings = {}) {
  settings.threads = options.thread_count.value_or(1);
  Recorder recorder;
  EXPECT_TRUE(execute_run(options, table, std::ref(recorder), settings));
  return recorder;
}

TEST(Execution, SerialRunsInOrderOnNamedWorkersWithCapture) {
  std::vector<std::string> names;
  std::mutex mutex;
  auto noting = [&] {
    return runner::TestBody([&] {
      // The bodies run on worker threads, so the shared list of names is guarded.
      std::lock_guard lock(mutex);
      names.push_back(platform::current_thread_name());
      std::cout << "printed by " << names.back();
      return std::optional<std::string>();
    });
  };
  install_stream_capture();
  Recorder r = run(threads(1), {entry("a", noting()), entry("b", failing()), entry("c", noting())});
  // With one thread each test is done before the next one starts, so the whole sequence can be
  // compared. The failure of "b" does not stop "c", as fail_fast is not set.
  EXPECT_EQ(r.lines, (std::vector<std::string>{"filtered 0", "run 3", "start a", "done a ok", "start b",
                                               "done b failed", "start c", "done c ok"}));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(r.finished[0].captured, "printed by a");
  // No timing options were given, so no time is reported.
  EXPECT_FALSE(r.finished[0].exec_time);
}

TEST(Execution, NoCaptureLeavesCapturedEmpty) {
  RunOptions options = threads(2);
  options.no_capture = true;
  install_stream_capture();
  Recorder r = run(options, {entry("a", [] {
                     std::clog << "";
                     return std::optional<std::string>();
                   })});
  ASSERT_EQ(r.finished.size(), 1u);
  EXPECT_EQ(r.finished[0].captured, "");
}

TEST(Execution, SlowTestAnnouncedOnceBeforeItsResult) {
  // With the deadline at 100 ms, "fast" is done long before it, and "slow" passes it once and
  // finishes at about 400 ms.
  Recorder r = run(threads(2), {entry("fast", passing()), entry("slow", sleeping(400ms))}, {.slow_after = 100ms});
  EXPECT_EQ(r.lines, (std::vector<std::string>{"filtered 0", "run 2", "start fast", "start slow", "done fast ok",
                                               "slow slow", "done slow ok"}));
}

// With the deadline already past when the first wait ends, every running test
// is announced, once, before its own result, even the one just received.
TEST(Execution, DueDeadlineAnnouncesBeforeTheResultItCameWith) {
  Recorder r = run(threads(2), {entry("a", passing()), entry("b", passing())}, {.slow_after = 0ms});
  ASSERT_EQ(r.lines.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(r.lines.begin(), r.lines.begin() + 6),
            (std::vector<std::string>{"filtered 0", "run 2", "start a", "start b", "slow a", "slow b"}));
  // The two results may arrive in either order, so only their prefix is checked.
  EXPECT_TRUE(r.lines[6].starts_with("done ") && r.lines[7].starts_with("done ")) << r.lines[6] << r.lines[7];
}

// The body sleeps 300 ms against a deadline of 50 ms, yet no "slow" line is expected when a single
// thread runs the tests.
TEST(Execution, NoSlowTestWhenOneAtATime) {
  Recorder r = run(threads(1), {entry("slow", sleeping(300ms))}, {.slow_after = 50ms});
  EXPECT_EQ(r.lines, (std::vector<std::string>{"filtered 0", "run 1", "start slow", "done slow ok"}));
}

TEST(Execution, FailFastAbandonsRunningTests) {
  RunOptions options = threads(4);
  options.fail_fast = true;
  // Four threads take "a" to "d". The failure of "d" ends the run while three tests still sleep,
  // so they get no "done" line and "e" never starts. Waiting for the sleepers would take 1500 ms,
  // over the 1000 ms allowed below.
  std::vector<TestEntry> table{entry("a", sleeping(1500ms)), entry("b", sleeping(1500ms)),
                               entry("c", sleeping(1500ms)), entry("d", failing()), entry("e", passing())};
  auto started = std::chrono::steady_clock::now();
  Recorder r = run(options, table);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"filtered 0", "run 5", "start a", "start b", "start c", "start d",
                                               "done d failed"}));
}

TEST(Execution, IgnoredAndBenchRunNoBody) {
  std::atomic<int> calls{0};
  runner::TestBody counting = [&calls] {
    ++calls;
    return std::optional<std::string>();
  };
  TestEntry ignored = entry("i", counting);
  ignored.ignore = true;
  Recorder r = run(threads(3), {ignored, entry("j", counting)});
  // Only "j" ran its body, but the ignored test is still reported as finished.
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(r.finished.size(), 2u);

  RunOptions bench = threads(3);
  // With tests disabled no body runs, so the count stays at 1 and the results are Ignored.
  bench.tests_enabled = false;
  Recorder b = run(bench, {entry("a", counting), entry("b", counting)});
  EXPECT_EQ(calls.load(), 1);
  for (const FinishedTest& f : b.finished) {
    EXPECT_EQ(f.outcome.kind, Kind::Ignored);
    EXPECT_EQ(f.captured, "");
  }
}

TEST(Execution, TimingMeasuresTheBody) {
  RunOptions options = threads(2);
  options.timing = TimingOptions{};
  options.timing->fail_on_critical = true;
  // The 80 ms sleep is over both limits. Together with fail_on_critical this turns a body that
  // passed into TimeLimitExceeded.
  options.timing->integration = {10ms, 50ms};
  Recorder r = run(options, {entry("quick", passing()), entry("long", sleeping(80ms))});
  for (const FinishedTest& f : r.finished) {
    ASSERT_TRUE(f.exec_time);
    if (f.entry.name == "long") {
      EXPECT_GE(*f.exec_time, 80ms);
      EXPECT_EQ(f.outcome.kind, Kind::TimeLimitExceeded);
    } else {
      EXPECT_EQ(f.outcome.kind, Kind::Passed);
    }
  }
}

TEST(Execution, SinkErrorEndsTheRun) {
  int calls = 0;
  auto sink = [&](const RunEvent& event) -> platform::Status {
    ++calls;
    // The first two events, the filtered count and the run's start, are accepted; the first
    // TestStarted is the third call and fails. The run must then make no further call and return
    // the sink's own error.
    if (std::holds_alternative<TestStarted>(event)) return platform::IoError::from_kind(platform::IoErrorKind::BrokenPipe);
    return {};
  };
  auto status = execute_run(threads(2), std::vector<TestEntry>{entry("a", passing()), entry("b", passing())}, sink,
                            {.threads = 2});
  ASSERT_FALSE(status);
  EXPECT_EQ(std::get<platform::IoError>(status.error()).kind(), platform::IoErrorKind::BrokenPipe);
  EXPECT_EQ(calls, 3);
}

TEST(Execution, ThrownValueFailsOnlyItsTest) {
  install_stream_capture();
  Recorder r = run(threads(2), {entry("throws", []() -> std::optional<std::string> { throw std::logic_error("bad"); }),
                                entry("fine", passing())});
  ASSERT_EQ(r.finished.size(), 2u);
  for (const FinishedTest& f : r.finished) {
    // Two threads may finish in either order, so the test is found by its name.
    if (f.entry.name != "throws") continue;
    EXPECT_EQ(f.outcome.kind, Kind::Failed);
    // The exception's type and its text are reported through the captured output.
    EXPECT_NE(f.captured.find("test body threw an exception of type `std::logic_error`: bad"), std::string::npos)
        << f.captured;
  }
}


// A message made in place stands in the captured output once and is judged
// there; without capture it is made once and judged all the same.
TEST(Execution, MadeMessageIsJudgedWhereItStands) {
  // Both lambdas hold their own copy of the text, and the size announced is exactly what the
  // callback appends.
  const auto made_failure = [](std::string text) {
    return runner::TestBody([text]() -> std::optional<std::string> {
      fail_test(MadeMessage{text.size(), [text](std::string& out) { out += text; }, "too large"},
                SourceLocation{"t.cpp", 1, 2});
    });
  };
  const auto expecting = [&](std::string_view name, std::string text) {
    TestEntry e = entry(name, made_failure(std::move(text)));
    // The test is expected to fail with a message containing "boom": "a boom here" therefore
    // passes, while "a fizzle" fails with a message that quotes both texts.
    e.expected_failure = {ExpectedFailure::Mode::WithText, "boom"};
    return e;
  };
  install_stream_capture();
  // The verdicts must be the same with and without capture; only the captured output differs.
  for (bool no_capture : {false, true}) {
    RunOptions options = threads(1);
    options.no_capture = no_capture;
    Recorder r = run(options, {expecting("contains", "a boom here"), expecting("lacks", "a fizzle")});
    ASSERT_EQ(r.finished.size(), 2u);
    EXPECT_EQ(r.finished[0].outcome.kind, Kind::Passed) << no_capture;
    EXPECT_EQ(r.finished[1].outcome.kind, Kind::FailedWithMessage) << no_capture;
    EXPECT_EQ(r.finished[1].outcome.message,
              "failure message did not contain the expected text\n"
              "    failure message: \"a fizzle\"\n"
              " expected substring: \"boom\"")
        << no_capture;
    const std::string captured = r.finished[0].captured;
    if (no_capture) {
      EXPECT_EQ(captured, "");
    } else {
      EXPECT_TRUE(captured.starts_with("\nthread 'contains' (")) << captured;
      EXPECT_NE(captured.find(") panicked at t.cpp:1:2:\na boom here\n"), std::string::npos) << captured;
    }
  }
}

}  // namespace
}  // namespace runner
