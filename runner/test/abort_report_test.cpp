// The abort report keeps process-wide state (the first-failure flag, the
// backtrace style set once), so each case runs in a fresh child process:
// a death test in the "threadsafe" style re-executes this binary. The child
// compares what it wrote itself and reports a mismatch by its exit status.
#include "runner/failure/abort_report.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/compiler.hpp"
#include "platform/thread/thread_identity.hpp"
#include "runner/failure/body_frame.hpp"
#include "runner/cli/env_settings.hpp"
#include "runner/failure/capture.hpp"

namespace {

// Expected at the end of a process's first report when no backtrace was asked for.
constexpr std::string_view kHint = "note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure\n";

// Ends the child: 0 when `got` is `want`, otherwise 1 with both on stderr.
[[noreturn]] void finish(const std::string& got, const std::string& want) {
  // _Exit ends the child at once, without running static destructors or exit handlers that could
  // change the status.
  if (got == want) std::_Exit(0);
  std::fprintf(stderr, "--- got:\n%s\n--- want:\n%s\n", got.c_str(), want.c_str());
  std::_Exit(1);
}

[[noreturn]] void finish_if(bool ok, const std::string& got) { finish(ok ? "" : got, ""); }

// Runs fn on a thread named `name` whose capture buffer it returns.
std::string captured_on_thread(const std::string& name, const std::function<void()>& fn, std::uint64_t* id = nullptr) {
  auto buffer = std::make_shared<runner::CaptureBuffer>();
  // The join comes before the buffer is read, so both the text and `*id` are complete and visible
  // to the caller.
  std::thread([&] {
    platform::set_current_thread_name(name);
    runner::set_capture_target(buffer);
    // The id is taken on the new thread itself, because the report header prints that thread's
    // number.
    if (id) *id = platform::current_thread_id();
    fn();
    runner::set_capture_target(nullptr);
  }).join();
  return buffer->contents();
}

std::string header(const std::string& name, std::uint64_t id, std::string_view message) {
  return "\nthread '" + name + "' (" + std::to_string(id) + ") panicked at tests/parse_test.cpp:91:9:\n" +
         std::string(message) + "\n";
}

const runner::SourceLocation kWhere{"tests/parse_test.cpp", 91, 9};
// Spans several lines, so the comparison also shows that line breaks and indentation pass through
// unchanged.
const std::string kMessage = "assertion `left == right` failed: exit code mismatch for setup\n  left: 1\n right: 0";

class AbortReport : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void child_ExactBytesWithTheHintOnlyInTheFirstReport() {
    std::uint64_t first_id = 0, second_id = 0;
    const std::string first =
        captured_on_thread("parse_nested", [] { runner::write_abort_report(kWhere, kMessage); }, &first_id);
    const std::string second =
        captured_on_thread("net_retry", [] { runner::write_abort_report(kWhere, "second"); }, &second_id);
    finish(first + "|" + second, header("parse_nested", first_id, kMessage) + std::string(kHint) + "|" +
                                     header("net_retry", second_id, "second"));
}
TEST_F(AbortReport, ExactBytesWithTheHintOnlyInTheFirstReport) { EXPECT_EXIT(child_ExactBytesWithTheHintOnlyInTheFirstReport(), testing::ExitedWithCode(0), ""); }

void child_ExactlyOneHintAmongConcurrentFailures() {
    constexpr int kThreads = 16;
    std::vector<std::shared_ptr<runner::CaptureBuffer>> buffers;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      buffers.push_back(std::make_shared<runner::CaptureBuffer>());
      threads.emplace_back([target = buffers.back()] {
        runner::set_capture_target(target);
        runner::write_abort_report(kWhere, "failed");
      });
    }
    for (auto& t : threads) t.join();
    int hints = 0;
    for (const auto& b : buffers) {
      const std::string text = b->contents();
      hints += text.ends_with(kHint);
      if (!text.starts_with("\nthread '<unnamed>' (")) finish(text, "a report of an unnamed thread");
    }
    finish(std::to_string(hints), "1");
}
TEST_F(AbortReport, ExactlyOneHintAmongConcurrentFailures) { EXPECT_EXIT(child_ExactlyOneHintAmongConcurrentFailures(), testing::ExitedWithCode(0), ""); }

void child_ReportOverTheBufferStaysWhole() {
    std::string message = "missing READY:testid; got: ";
    for (int i = 0; i < 300; ++i) message += "\xE2\x9C\x93 line " + std::to_string(i) + "\n";
    std::uint64_t id = 0;
    const std::string got = captured_on_thread("t", [&] { runner::write_abort_report(kWhere, message); }, &id);
    finish(got, header("t", id, message) + std::string(kHint));
}
TEST_F(AbortReport, ReportOverTheBufferStaysWhole) { EXPECT_EXIT(child_ReportOverTheBufferStaysWhole(), testing::ExitedWithCode(0), ""); }

// A message made in place: the same bytes as the message handed over, after
// what the test printed, and the span it gives holds exactly the message.
// Without a capture buffer it writes nothing and gives nothing.
void child_MadeMessageWritesTheSameBytesInPlace() {
    const runner::MadeMessage made{kMessage.size(), [](std::string& out) { out += kMessage; }, "too large"};
    if (runner::write_abort_report(kWhere, made)) finish("a span", "none without a capture buffer");
    std::uint64_t id = 0;
    std::optional<runner::CapturedSpan> span;
    const std::string got = captured_on_thread(
        "golden_setup",
        [&] {
          runner::capture_target()->append("printed first");
          span = runner::write_abort_report(kWhere, made, 0);
        },
        &id);
    if (!span) finish("no span", "a span");
    finish(got + "|" + got.substr(span->offset, span->length),
           "printed first" + header("golden_setup", id, kMessage) + std::string(kHint) + "|" + kMessage);
}
TEST_F(AbortReport, MadeMessageWritesTheSameBytesInPlace) { EXPECT_EXIT(child_MadeMessageWritesTheSameBytesInPlace(), testing::ExitedWithCode(0), ""); }

// Outside the anonymous namespace so the stack trace can name it.
}  // namespace
// Must call write_abort_report directly: the backtrace tests expect this function as frame 0.
JUX_NOINLINE void abort_report_test_failing_step() {
  runner::write_abort_report(kWhere, "traced");
  volatile bool returned = true;  // keeps this frame: no tail call
  (void)returned;
}
namespace {

// With JUX_BACKTRACE at `setting`, as a run starting would set it.
std::string traced_failure(const char* setting) {
  namespace env = runner::env_settings;
  runner::use_backtrace_style(runner::EnvSnapshot(env::kRunnerSettings, {{"JUX_BACKTRACE", setting}}).read(env::kBacktrace));
  return captured_on_thread("traced", [] {
    (void)runner::invoke_test_body([]() -> std::optional<std::string> {
      abort_report_test_failing_step();
      return std::nullopt;
    });
  });
}

void child_ShortBacktraceEndsAtTheBody() {
    const std::string got = traced_failure("1");
    // Checks four things: the failing step is frame 0, the frame of invoke_test_body is gone, the
    // closing note tells how to see the rest, and the usual hint is missing although this is the
    // first report.
    finish_if(got.find("traced\nstack backtrace:\n   0: abort_report_test_failing_step()\n") != std::string::npos &&
                  got.find("invoke_test_body") == std::string::npos &&
                  got.ends_with("note: frames outside the test body are left out; set JUX_BACKTRACE=full to "
                                "show them all\n") &&
                  got.find("note: set JUX_BACKTRACE=1") == std::string::npos,
              got);
}
TEST_F(AbortReport, ShortBacktraceEndsAtTheBody) { EXPECT_EXIT(child_ShortBacktraceEndsAtTheBody(), testing::ExitedWithCode(0), ""); }

void child_FullBacktraceKeepsEveryFrame() {
    const std::string got = traced_failure("full");
    // The full trace leaves nothing out, so neither the note about omitted frames nor the hint may
    // appear.
    finish_if(got.find("stack backtrace:\n   0: abort_report_test_failing_step()\n") != std::string::npos &&
                  got.find("runner::invoke_test_body(") != std::string::npos &&
                  got.find("note:") == std::string::npos,
              got);
}
TEST_F(AbortReport, FullBacktraceKeepsEveryFrame) { EXPECT_EXIT(child_FullBacktraceKeepsEveryFrame(), testing::ExitedWithCode(0), ""); }

// "0" must act like an unset variable: the hint follows the message directly, with no trace in
// between.
void child_BacktraceZeroMeansOff() {
    const std::string got = traced_failure("0");
    finish_if(got.ends_with("traced\n" + std::string(kHint)) && got.find("stack backtrace:") == std::string::npos,
              got);
}
TEST_F(AbortReport, BacktraceZeroMeansOff) { EXPECT_EXIT(child_BacktraceZeroMeansOff(), testing::ExitedWithCode(0), ""); }

}  // namespace
