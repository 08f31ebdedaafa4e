#include "platform/process/process.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cwctype>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>

#include "platform/process/detail/process_gate.hpp"
#include "platform/process/detail/process_groups.hpp"
#include "platform/process/detail/run_limit.hpp"
#include "platform/process/detail/stream_capture.hpp"
#include "platform/process/detail/windows_command_line.hpp"
#include "platform/files/detail/handle_write_windows.hpp"
#include "platform/files/os_string.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {

struct Pipe {
  Handle read;
  Handle write;
};

Result<Pipe> make_pipe() {
  HANDLE r = nullptr, w = nullptr;
  if (!::CreatePipe(&r, &w, nullptr, 0)) return IoError::last_os_error();
  return Pipe{Handle(r), Handle(w)};
}

bool has_extension(std::wstring_view name) {
  const std::size_t dot = name.rfind(L'.');
  return dot != std::wstring_view::npos && name.find_first_of(L"\\/", dot) == std::wstring_view::npos;
}

bool is_file(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The first `name` (with ".exe" added when it has no extension) in a folder
// of PATH; an empty entry is skipped.
Result<std::wstring> find_on_path(const std::string& name) {
  std::wstring file = wide(name);
  if (!has_extension(file)) file += L".exe";
  const auto path = [] {
    std::wstring value(32767, L'\0');
    DWORD n = ::GetEnvironmentVariableW(L"PATH", value.data(), static_cast<DWORD>(value.size()));
    value.resize(n < value.size() ? n : 0);
    return value;
  }();
  std::wstring_view dirs = path;
  while (!dirs.empty()) {
    const std::size_t semicolon = dirs.find(L';');
    std::wstring dir(dirs.substr(0, semicolon));
    dirs = semicolon == std::wstring_view::npos ? std::wstring_view() : dirs.substr(semicolon + 1);
    if (dir.size() >= 2 && dir.front() == L'"' && dir.back() == L'"') dir = dir.substr(1, dir.size() - 2);
    if (dir.empty()) continue;
    std::wstring candidate = dir;
    if (candidate.back() != L'\\' && candidate.back() != L'/') candidate += L'\\';
    candidate += file;
    if (is_file(candidate)) return candidate;
  }
  return IoError::with_message(IoErrorKind::NotFound, "program not found");
}

// Windows compares variable names without regard to case.
bool same_name(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towupper(x) == std::towupper(y);
         });
}

std::wstring_view name_of(std::wstring_view entry) {
  // A leading '=' belongs to the name ("=C:=C:\\dir").
  const std::size_t eq = entry.find(L'=', 1);
  return entry.substr(0, eq);
}

// The inherited environment with the command's variables set on top, sorted
// by name as the system keeps it, in one block ending with an empty entry.
std::wstring environment_block(const Command& command) {
  std::vector<std::wstring> entries;
  if (wchar_t* inherited = ::GetEnvironmentStringsW()) {
    for (const wchar_t* at = inherited; *at != L'\0'; at += std::wcslen(at) + 1) entries.emplace_back(at);
    ::FreeEnvironmentStringsW(inherited);
  }
  for (const auto& [name, value] : command.env) {
    const std::wstring wide_name = wide(name);
    std::erase_if(entries, [&](const std::wstring& e) { return same_name(name_of(e), wide_name); });
    entries.push_back(wide_name + L"=" + wide(value));
  }
  std::stable_sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
    const std::wstring_view x = name_of(a), y = name_of(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](wchar_t p, wchar_t q) {
      return std::towupper(p) < std::towupper(q);
    });
  });
  std::wstring block;
  for (const std::wstring& e : entries) block.append(e).push_back(L'\0');
  if (entries.empty()) block.push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

// Handles are made inheritable only while this lock is held, and closed in
// this process before it is let go: a child that another thread starts at
// the same moment never inherits this child's pipe ends (which would hold
// its pipes open until that other child ends).
std::mutex g_spawn_lock;

// A started program and the job that holds it with everything it starts; the
// job is tracked in process_groups.hpp while it lives.
struct Started {
  Handle process;
  Handle job;

  Started() = default;
  Started(Started&&) = default;
  Started& operator=(Started&&) = delete;
  // Once the program has exited and its pipes are drained. A job that still
  // holds processes stays open and tracked for the rest of this process's
  // life, so that the end of the run ends them (closing it would end them
  // now, while the tool may have meant them to outlive it).
  ~Started() {
    if (!job.valid()) return;
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (::QueryInformationJobObject(job.get(), JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                    nullptr) &&
        accounting.ActiveProcesses != 0) {
      (void)job.release();
      return;
    }
    untrack_process_group(reinterpret_cast<ProcessGroup>(job.get()));
  }
  // Ends the job, or the program alone when it has none.
  void end() const {
    if (job.valid()) {
      (void)::TerminateJobObject(job.get(), 1);
    } else {
      (void)::TerminateProcess(process.get(), 1);
    }
  }
};

// A program that cannot join a job (the system refuses nested jobs before
// Windows 8) runs without one: it still runs, and only it is ended at a limit.
// Closing the job ends what it holds, so that when this process ends, however
// it ends, nothing started through it is left.
Handle job_for(HANDLE process) {
  Handle job(::CreateJobObjectW(nullptr, nullptr));
  if (!job.valid()) return Handle();
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  (void)::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
  if (!::AssignProcessToJobObject(job.get(), process)) return Handle();
  return job;
}

// Call with g_spawn_lock held. A missing standard handle stays missing. The
// program starts suspended until it is in its job, so nothing it starts
// escapes the job.
Result<Started> create_process(const std::wstring& application, std::wstring& line, std::wstring& environment,
                               HANDLE in, HANDLE out, HANDLE err) {
  for (HANDLE h : {in, out, err}) {
    if (h != nullptr && !::SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
      return IoError::last_os_error();
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED, environment.data(), nullptr, &startup, &info)) {
    return IoError::last_os_error();
  }
  Handle thread(info.hThread);
  Started started;
  started.process = Handle(info.hProcess);
  started.job = job_for(info.hProcess);
  if (started.job.valid()) (void)track_process_group(reinterpret_cast<ProcessGroup>(started.job.get()));
  if (::ResumeThread(thread.get()) == static_cast<DWORD>(-1)) {
    IoError error = IoError::last_os_error();
    started.end();
    ::WaitForSingleObject(started.process.get(), INFINITE);
    return error;
  }
  return started;
}

Result<Started> start(const Command& command, Handle child_in, Handle child_out, Handle child_err) {
  std::wstring application;
  if (command.search_path) {
    auto found = find_on_path(command.program);
    if (!found) return found.error();
    application = std::move(found).value();
  } else {
    application = wide(command.program);
  }
  std::wstring line = wide(windows_command_line(command.program, command.args));
  std::wstring environment = environment_block(command);

  // Started and tracked within the gate, so that an interruption's clean-up
  // sees every program it must end.
  auto starting = hold_process_start();
  std::lock_guard lock(g_spawn_lock);
  auto started = create_process(application, line, environment, child_in.get(), child_out.get(), child_err.get());
  child_in.reset();
  child_out.reset();
  child_err.reset();
  return started;
}

Result<ExitStatus> wait_for(const Handle& process) {
  if (::WaitForSingleObject(process.get(), INFINITE) == WAIT_FAILED) return IoError::last_os_error();
  DWORD code = 0;
  if (!::GetExitCodeProcess(process.get(), &code)) return IoError::last_os_error();
  // Codes from 2^31 up (NTSTATUS values such as 0xC000013A) read as negative.
  return ExitStatus{static_cast<std::int32_t>(code), 0};
}

// Reads until end of file straight into the capture's room.
void drain(HANDLE pipe, StreamCapture& capture) {
  char spill[StreamCapture::kMinRead];
  while (true) {
    std::span<char> room = capture.room(spill);
    const auto size = static_cast<DWORD>(std::min<std::size_t>(room.size(), 1u << 30));
    DWORD n = 0;
    if (!::ReadFile(pipe, room.data(), size, &n, nullptr)) {
      // The child's end closed: the normal end of its output.
      if (::GetLastError() != ERROR_BROKEN_PIPE) capture.read_failed(IoError::last_os_error());
      return;
    }
    if (n == 0) return;
    capture.commit(n);
  }
}

// The two reader threads, joined on every way out.
class Readers {
 public:
  ~Readers() { join(); }
  Status start(HANDLE out, HANDLE err, StreamCapture& out_capture, StreamCapture& err_capture) {
    try {
      out_ = std::thread([this, out, &out_capture] { read(out, out_capture); });
      err_ = std::thread([this, err, &err_capture] { read(err, err_capture); });
    } catch (const std::system_error&) {
      return IoError::from_kind(IoErrorKind::WouldBlock);
    }
    return {};
  }
  // Whether both pipes reached their end (every writer gone) by `deadline`.
  bool done_by(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return ended_.wait_until(lock, deadline, [this] { return finished_ == 2; });
  }
  void join() {
    if (out_.joinable()) out_.join();
    if (err_.joinable()) err_.join();
  }

 private:
  void read(HANDLE pipe, StreamCapture& into) {
    drain(pipe, into);
    std::lock_guard lock(mutex_);
    ++finished_;
    ended_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable ended_;
  int finished_ = 0;
  std::thread out_, err_;
};

// Waits for the program to exit and its pipes to end, up to `limit`; when
// the limit passes first, the program's job ends. Whether it passed.
bool wait_within(const Started& child, Readers& readers, std::chrono::nanoseconds limit) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(limit).count();
  // INFINITE is all ones: longer limits wait just short of it.
  const auto wait = static_cast<DWORD>(std::min<long long>(left, INFINITE - 1));
  const bool in_time =
      ::WaitForSingleObject(child.process.get(), wait) == WAIT_OBJECT_0 && readers.done_by(deadline);
  if (!in_time) child.end();
  return !in_time;
}

Handle duplicate_std(DWORD which) {
  HANDLE own = ::GetStdHandle(which);
  HANDLE copy = nullptr;
  if (own == nullptr || own == INVALID_HANDLE_VALUE ||
      !::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
    return Handle();
  return Handle(copy);
}

}  // namespace

Result<CapturedRun> run_captured(const Command& command) {
  auto in = make_pipe();
  if (!in) return in.error();
  auto out = make_pipe();
  if (!out) return out.error();
  auto err = make_pipe();
  if (!err) return err.error();

  // The readers start first; until the child holds the write ends, closing
  // ours ends them, so no way out leaves a thread behind.
  CapturedRun run;
  StreamCapture out_capture(run.stdout_bytes), err_capture(run.stderr_bytes);
  Readers readers;
  if (auto started = readers.start(out.value().read.get(), err.value().read.get(), out_capture, err_capture);
      !started) {
    out.value().write.reset();
    err.value().write.reset();
    readers.join();
    return started.error();
  }
  // Nothing is written to the child's input: it reads end of file at once.
  in.value().write.reset();
  auto child = start(command, std::move(in.value().read), std::move(out.value().write), std::move(err.value().write));
  if (!child) {
    readers.join();
    return child.error();
  }
  const bool timed_out = command.timeout && wait_within(child.value(), readers, *command.timeout);
  auto status = wait_for(child.value().process);
  readers.join();
  if (timed_out) return timed_out_error(*command.timeout);
  if (!status) return status.error();
  if (auto cut = out_capture.error("standard output")) return *cut;
  if (auto cut = err_capture.error("standard error")) return *cut;
  run.status = status.value();
  return run;
}

Result<ExitStatus> run_with_input(const Command& command, std::string_view input) {
  auto in = make_pipe();
  if (!in) return in.error();
  auto child = start(command, std::move(in.value().read), duplicate_std(STD_OUTPUT_HANDLE),
                     duplicate_std(STD_ERROR_HANDLE));
  if (!child) return child.error();
  // A child that stops reading early ends the write with an error, which is
  // no failure of the run.
  (void)write_all_handle(in.value().write.get(), input);
  in.value().write.reset();
  return wait_for(child.value().process);
}

}  // namespace platform
