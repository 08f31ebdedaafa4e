#include "runner/execution/test_worker.hpp"

#include <chrono>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/crash/crash_report.hpp"
#include "platform/crash/exception_type.hpp"
#include "runner/core/test_failure.hpp"
#include "runner/execution/interruption.hpp"
#include "runner/execution/judge_outcome.hpp"
#include "runner/failure/abort_report.hpp"
#include "runner/failure/body_frame.hpp"
#include "runner/failure/capture.hpp"

namespace runner {
namespace {
SourceLocation location_of(const TestEntry& entry) {
  return {entry.source_path, static_cast<std::uint32_t>(entry.start_line), static_cast<std::uint32_t>(entry.start_col)};
}

// Call inside a catch block: "... of type `std::runtime_error`: what()".
std::string describe_thrown(const std::string& type_name) {
  std::string message = "test body threw an exception of type `" + type_name + "`";
  try {
    throw;
  } catch (const std::exception& e) {
    message += ": ";
    message += e.what();
  } catch (...) {
  }
  return message;
}

// How a failed body ended, holding what a FailurePayload views: the
// failure's text or where it stands in the captured output, or the type of
// what was thrown.
struct BodyFailure {
  std::optional<std::string> text;
  std::optional<CapturedSpan> text_in_capture;
  std::string type_name;

  FailurePayload payload(std::string_view captured) const {
    if (text_in_capture) return {captured.substr(text_in_capture->offset, text_in_capture->length), {}};
    return {text, type_name};
  }
};

// The failure guard: a check failure gives its message; anything else
// thrown is reported like a failed check at the test's own location, so the
// run goes on and the user sees what was thrown.
std::optional<BodyFailure> run_guarded(const TestEntry& entry) {
  try {
    std::optional<std::string> returned = invoke_test_body(entry.body);
    if (!returned) return std::nullopt;
    write_abort_report(location_of(entry), *returned);
    return BodyFailure{std::move(returned), {}, {}};
  } catch (TestFailure& failure) {
    if (failure.message_in_capture) return BodyFailure{std::nullopt, failure.message_in_capture, {}};
    return BodyFailure{std::move(failure.message), {}, {}};
  } catch (...) {
    std::string type_name = platform::current_exception_type_name();
    write_abort_report(location_of(entry), describe_thrown(type_name));
    return BodyFailure{std::nullopt, {}, std::move(type_name)};
  }
}
}  // namespace

namespace {
struct Try {
  TestOutcome outcome;
  std::optional<std::chrono::nanoseconds> exec_time;
  std::string captured;
  TextMarks marks;
};

Try run_try(const BodySettings& settings, const SelectedTest& test, const CaptureTarget& buffer) {
  if (!settings.no_capture) set_capture_target(buffer);
  const auto started = std::chrono::steady_clock::now();

  std::optional<BodyFailure> failure = run_guarded(test.entry);

  const std::chrono::nanoseconds elapsed = std::chrono::steady_clock::now() - started;
  std::optional<std::chrono::nanoseconds> exec_time;
  if (settings.timing) exec_time = elapsed;
  set_capture_target(nullptr);
  // Taken first: a message made in place is judged where it stands.
  std::string captured = buffer->take();
  TextMarks marks = buffer->take_marks();
  std::optional<FailurePayload> payload;
  if (failure) payload = failure->payload(captured);
  TestOutcome outcome = judge_outcome(test.entry, payload, settings.timing, exec_time);
  outcome.elapsed = elapsed;
  outcome.attachments = buffer->take_attachments();
  return {std::move(outcome), exec_time, std::move(captured), std::move(marks)};
}
}  // namespace

// Memory that runs out here, outside the body's guard, would leave the run
// waiting for a result that never comes: it ends the run instead.
void run_body(const BodySettings& settings, SelectedTest test, Results& results, const CaptureTarget& buffer) try {
  Try last = run_try(settings, test, buffer);
  std::vector<TestOutcome::EarlierTry> earlier;
  std::chrono::nanoseconds earlier_time{};
  while (last.outcome.failing() && earlier.size() < settings.retries && !run_interrupted()) {
    earlier_time += last.outcome.elapsed;
    earlier.push_back({last.outcome.kind, std::move(last.outcome.message), std::move(last.captured),
                       std::move(last.marks), std::move(last.outcome.attachments)});
    last = run_try(settings, test, buffer);
  }
  last.outcome.elapsed += earlier_time;
  if (settings.retries != 0) {
    last.outcome.earlier_tries = std::move(earlier);
    last.outcome.tries_allowed = settings.retries + 1;
  }
  results.push(FinishedTest{test.index, std::move(test.entry), std::move(last.outcome), last.exec_time,
                            std::move(last.captured), std::move(last.marks)});
} catch (const std::bad_alloc&) {
  end_run_out_of_memory();
}

base::Result<std::optional<platform::Thread>, RunnerStop> start_test(const BodySettings& settings, bool run_tests,
                                                                     const SelectedTest& test,
                                                                     const std::shared_ptr<Results>& results) {
  if (!run_tests || test.entry.ignore) {
    results->push(FinishedTest{test.index, test.entry, {TestOutcome::Kind::Ignored, {}}, std::nullopt, {}});
    return std::optional<platform::Thread>();
  }
  // Made here rather than on the worker, which then allocates nothing of
  // the runner's own.
  auto buffer = std::make_shared<CaptureBuffer>(settings.keep_attachments);
  // The worker hands its copy of the test on to its result.
  auto started = platform::start_thread(std::string(test.entry.name), [settings, test, results, buffer]() mutable {
    // An alternate signal stack, so that even the body's stack overflow is reported.
    platform::ThreadCrashScope crash_scope;
    run_body(settings, std::move(test), *results, buffer);
  });
  if (started) return std::optional<platform::Thread>(std::move(started).value());
  if (started.error().kind() == platform::IoErrorKind::WouldBlock) {
    run_body(settings, test, *results, buffer);
    return std::optional<platform::Thread>();
  }
  return RunnerStop("failed to spawn thread to run test: " + started.error().display());
}

}  // namespace runner
