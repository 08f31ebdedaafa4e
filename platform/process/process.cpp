// The run sequence of both systems, over the system's half in
// detail/child_process.hpp: the pipes, the reader threads that drain them,
// the start, the time limit and the reaping.
#include "platform/process/process.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/handle_io.hpp"
#include "platform/process/detail/child_process.hpp"
#include "platform/process/detail/run_limit.hpp"
#include "platform/process/detail/stream_capture.hpp"

namespace platform {
namespace {

using Clock = Child::Clock;

// Reads until end of file straight into the capture's room, in reads as
// large as the pipe holds, or until `stop` is seen after a read (a run ended
// at its limit, whose pipes someone may hold for ever).
void drain(NativeHandle pipe, StreamCapture& capture, const std::atomic<bool>& stop) {
  char spill[StreamCapture::kMinRead];
  while (true) {
    auto read = read_some(pipe, capture.room(spill));
    if (!read) {
      capture.read_failed(read.error());
      return;
    }
    if (read.value() == 0) return;
    capture.commit(read.value());
    if (stop.load(std::memory_order_acquire)) return;
  }
}

// The two reader threads of a run's standard output and error, joined on
// every way out.
class Readers {
 public:
  Readers(NativeHandle out, NativeHandle err) : pipes_{out, err} {}
  Readers(const Readers&) = delete;
  Readers& operator=(const Readers&) = delete;
  ~Readers() { join(); }

  Status start(StreamCapture& out, StreamCapture& err) {
    try {
      out_ = std::thread([this, &out] { read(pipes_[0], out); });
      err_ = std::thread([this, &err] { read(pipes_[1], err); });
    } catch (const std::system_error&) {
      return IoError::from_kind(IoErrorKind::WouldBlock);
    }
    return {};
  }
  // Whether both pipes reached their end (every writer gone) by `deadline`.
  bool done_by(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    const auto done = [this] { return finished_ == 2; };
    if (deadline == Clock::time_point::max()) {
      ended_.wait(lock, done);
      return true;
    }
    return ended_.wait_until(lock, deadline, done);
  }
  // Makes both readers return now, whoever still holds the pipes: the flag,
  // then a wake-up of a read waiting for data.
  void stop() {
    stop_.store(true, std::memory_order_release);
    for (NativeHandle pipe : pipes_) wake_pipe_reader(pipe);
  }
  void join() {
    if (out_.joinable()) out_.join();
    if (err_.joinable()) err_.join();
  }
  std::span<const NativeHandle> pipes() const { return pipes_; }

 private:
  void read(NativeHandle pipe, StreamCapture& into) {
    drain(pipe, into, stop_);
    std::lock_guard lock(mutex_);
    ++finished_;
    ended_.notify_all();
  }

  std::array<NativeHandle, 2> pipes_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable ended_;
  int finished_ = 0;
  std::thread out_, err_;
};

// Writes a run's input to the child's standard input and closes it, on a
// thread of its own; a child that exits without reading it all ends the
// write, which is no failure of the run. Joined on every way out.
class InputWriter {
 public:
  explicit InputWriter(std::string_view input) : input_(input) {}
  InputWriter(const InputWriter&) = delete;
  InputWriter& operator=(const InputWriter&) = delete;
  ~InputWriter() { join(); }

  // Without input `write_end` is closed at once.
  Status start(Handle write_end) {
    if (input_.empty()) return {};
    try {
      thread_ = std::thread([this, end = std::move(write_end)]() mutable {
        (void)write_to_child(end.get(), input_);
        end.reset();
      });
    } catch (const std::system_error&) {
      return IoError::from_kind(IoErrorKind::WouldBlock);
    }
    return {};
  }
  void join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::string_view input_;
  std::thread thread_;
};

// A limit of decades means none: no deadline past what the clocks can count.
Clock::time_point deadline_after(std::chrono::nanoseconds limit) {
  constexpr std::chrono::hours kDecades{24 * 365 * 50};
  if (limit >= kDecades) return Clock::time_point::max();
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
}

// What a run left running goes to its workspace, which ends it before it is
// removed; without one it is kept for the rest of this process's life,
// whose end ends it.
void hand_over(std::unique_ptr<TempDir::Tenant> left, const TempDir* workspace) {
  if (!left) return;
  if (workspace != nullptr) {
    workspace->add_tenant(std::move(left));
    return;
  }
  static auto* kept = new std::vector<std::unique_ptr<TempDir::Tenant>>;  // never destroyed
  static auto* kept_mutex = new std::mutex;
  std::lock_guard lock(*kept_mutex);
  kept->push_back(std::move(left));
}

// Whether the program exited and both pipes reached their end within
// `limit`; with none, they are left to end in their own time.
Result<bool> finished_within(Child& child, Readers& readers, const std::optional<std::chrono::nanoseconds>& limit) {
  if (!limit) return true;
  const Clock::time_point deadline = deadline_after(*limit);
  auto exited = child.exited_by(deadline);
  if (!exited) return exited.error();
  return exited.value() && readers.done_by(deadline);
}

}  // namespace

Result<CapturedRun> run_captured(const Command& command) {
  auto in = make_pipe(PipeUse::ChildInput);
  if (!in) return in.error();
  auto out = make_pipe(PipeUse::ChildOutput);
  if (!out) return out.error();
  auto err = make_pipe(PipeUse::ChildOutput);
  if (!err) return err.error();

  // The readers start first; until the child holds the write ends, closing
  // ours ends them, so no way out leaves a thread behind.
  CapturedRun run;
  StreamCapture out_capture(run.stdout_bytes), err_capture(run.stderr_bytes);
  Readers readers(out.value().read.get(), err.value().read.get());
  if (auto started = readers.start(out_capture, err_capture); !started) {
    out.value().write.reset();
    err.value().write.reset();
    readers.join();
    return started.error();
  }
  // Without input the child reads end of file at once; with it, a thread of
  // its own writes it, so that a child that reads nothing (or not yet)
  // never holds up the drain, the time limit or the reaping. Until the
  // child holds the read end, closing ours ends the writer.
  InputWriter input(command.input);
  if (auto started = input.start(std::move(in.value().write)); !started) {
    out.value().write.reset();
    err.value().write.reset();
    readers.join();
    return started.error();
  }
  auto child =
      Child::start(command, std::move(in.value().read), std::move(out.value().write), std::move(err.value().write));
  if (!child) {
    readers.join();
    return child.error();
  }

  // With a limit the run is waited for up to it first, and ended when it
  // passes (or cannot be waited for); it is reaped below either way.
  const Result<bool> in_time = finished_within(child.value(), readers, command.timeout);
  if (!in_time || !in_time.value()) {
    child.value().end_at_limit(readers.pipes());
    // At the limit the pipes are read no further, whoever holds them.
    readers.stop();
  }
  // The pipes are drained before the program is reaped: until then its
  // group stays tracked and its id, held by the unreaped leader, stays its
  // own, so an interruption still ends what the program left holding them.
  readers.join();
  auto status = child.value().wait();
  input.join();
  hand_over(child.value().left_running(command.workspace != nullptr), command.workspace);
  if (!in_time) return in_time.error();
  if (!in_time.value()) return timed_out_error(*command.timeout);
  if (!status) return status.error();
  if (auto cut = out_capture.error("standard output")) return *cut;
  if (auto cut = err_capture.error("standard error")) return *cut;
  run.status = status.value();
  return run;
}

Result<ExitStatus> run_with_input(const Command& command, std::string_view input) {
  auto in = make_pipe(PipeUse::ChildInput);
  if (!in) return in.error();
  auto child = Child::start(command, std::move(in.value().read), copy_for_child(OwnStream::Output),
                            copy_for_child(OwnStream::Error));
  if (!child) return child.error();
  // A child that stops reading early ends the write with an error, which is
  // no failure of the run.
  (void)write_to_child(in.value().write.get(), input);
  in.value().write.reset();
  auto status = child.value().wait();
  hand_over(child.value().left_running(command.workspace != nullptr), command.workspace);
  return status;
}

}  // namespace platform
