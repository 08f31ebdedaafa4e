#include "platform/process/detail/child_process.hpp"

#include <algorithm>
#include <cstddef>
#include <cwctype>
#include <initializer_list>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/handle_io.hpp"
#include "platform/files/os_string.hpp"
#include "platform/process/detail/process_gate.hpp"
#include "platform/process/detail/process_groups.hpp"
#include "platform/process/detail/windows_command_line.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {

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

}  // namespace

Result<Pipe> make_pipe(PipeUse) {
  HANDLE r = nullptr, w = nullptr;
  if (!::CreatePipe(&r, &w, nullptr, 0)) return IoError::last_os_error();
  return Pipe{Handle(r), Handle(w)};
}

Handle copy_for_child(OwnStream stream) {
  HANDLE own = ::GetStdHandle(stream == OwnStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  HANDLE copy = nullptr;
  if (own == nullptr || own == INVALID_HANDLE_VALUE ||
      !::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
    return Handle();
  return Handle(copy);
}

// Ending a job closes every write end its processes held.
void wake_pipe_reader(NativeHandle) noexcept {}

Status write_to_child(NativeHandle write_end, std::string_view bytes) { return write_all(write_end, bytes); }

// How long ending what a run left waits for its processes to be gone.
constexpr DWORD kLeftEndWait = 10000;

bool job_holds_processes(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  return ::QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                     nullptr) &&
         accounting.ActiveProcesses != 0;
}

// A job that still holds processes after its program's run. Ending it waits
// until they are gone, and their files with them, so that the folder they
// worked in can be removed; then the job leaves the table.
class LeftRunning final : public TempDir::Tenant {
 public:
  explicit LeftRunning(Handle job) : job_(std::move(job)) {}
  void end() noexcept override {
    // Opened before the job ends, so that no id is taken again meanwhile.
    std::vector<Handle> processes;
    try {
      processes = open_processes();
    } catch (const std::bad_alloc&) {
    }
    (void)::TerminateJobObject(job_.get(), 1);
    for (std::size_t at = 0; at < processes.size(); at += MAXIMUM_WAIT_OBJECTS) {
      HANDLE batch[MAXIMUM_WAIT_OBJECTS];
      const std::size_t n = std::min<std::size_t>(MAXIMUM_WAIT_OBJECTS, processes.size() - at);
      for (std::size_t i = 0; i < n; ++i) batch[i] = processes[at + i].get();
      (void)::WaitForMultipleObjects(static_cast<DWORD>(n), batch, TRUE, kLeftEndWait);
    }
    untrack_process_group(reinterpret_cast<ProcessGroup>(job_.get()));
    job_.reset();
  }

 private:
  std::vector<Handle> open_processes() const {
    constexpr std::size_t kIds = 1024;
    const std::size_t bytes = offsetof(JOBOBJECT_BASIC_PROCESS_ID_LIST, ProcessIdList) + kIds * sizeof(ULONG_PTR);
    std::vector<ULONG_PTR> room(bytes / sizeof(ULONG_PTR) + 1);
    auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(room.data());
    std::vector<Handle> processes;
    if (!::QueryInformationJobObject(job_.get(), JobObjectBasicProcessIdList, list, static_cast<DWORD>(bytes),
                                     nullptr) &&
        ::GetLastError() != ERROR_MORE_DATA) {
      return processes;
    }
    for (DWORD i = 0; i < list->NumberOfProcessIdsInList; ++i) {
      Handle process(::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(list->ProcessIdList[i])));
      if (process.valid()) processes.push_back(std::move(process));
    }
    return processes;
  }

  Handle job_;
};

// A started program and the job that holds it with everything it starts; the
// job is tracked in process_groups.hpp while it lives.
struct Child::State {
  Handle process;
  Handle job;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // Once the program has exited and its pipes are drained. A job that still
  // holds processes stays open and tracked for the rest of this process's
  // life, so that the end of the run ends them (closing it would end them
  // now, while the tool may have meant them to outlive it).
  ~State() {
    if (!job.valid()) return;
    if (job_holds_processes(job.get())) {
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

Child::Child(std::unique_ptr<State> state) : state_(std::move(state)) {}
Child::Child(Child&&) noexcept = default;
Child& Child::operator=(Child&&) noexcept = default;
Child::~Child() = default;

// A missing standard handle stays missing. The program starts suspended
// until it is in its job, so nothing it starts escapes the job.
Result<Child> Child::start(const Command& command, Handle in, Handle out, Handle err) {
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
  const std::wstring working_dir = wide(command.working_dir);

  // Started and tracked within the gate, so that an interruption's clean-up
  // sees every program it must end.
  auto starting = hold_process_start();
  std::lock_guard lock(g_spawn_lock);
  // Closed before the lock is let go, whatever happens.
  const Handle child_in = std::move(in), child_out = std::move(out), child_err = std::move(err);
  for (const Handle* h : {&child_in, &child_out, &child_err}) {
    if (h->valid() && !::SetHandleInformation(h->get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
      return IoError::last_os_error();
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in.get();
  startup.hStdOutput = child_out.get();
  startup.hStdError = child_err.get();
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED, environment.data(),
                        working_dir.empty() ? nullptr : working_dir.c_str(), &startup, &info)) {
    return IoError::last_os_error();
  }
  Handle thread(info.hThread);
  auto state = std::make_unique<State>();
  state->process = Handle(info.hProcess);
  state->job = job_for(info.hProcess);
  if (state->job.valid()) (void)track_process_group(reinterpret_cast<ProcessGroup>(state->job.get()));
  if (::ResumeThread(thread.get()) == static_cast<DWORD>(-1)) {
    IoError error = IoError::last_os_error();
    state->end();
    ::WaitForSingleObject(state->process.get(), INFINITE);
    return error;
  }
  return Child(std::move(state));
}

Result<bool> Child::exited_by(Clock::time_point deadline) {
  DWORD wait = INFINITE;
  if (deadline != Clock::time_point::max()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // INFINITE is all ones: longer waits stop just short of it.
    wait = static_cast<DWORD>(std::clamp<long long>(left, 0, INFINITE - 1));
  }
  const DWORD waited = ::WaitForSingleObject(state_->process.get(), wait);
  if (waited == WAIT_FAILED) return IoError::last_os_error();
  return waited == WAIT_OBJECT_0;
}

void Child::end_at_limit(std::span<const NativeHandle>) noexcept { state_->end(); }

std::unique_ptr<TempDir::Tenant> Child::left_running(bool) {
  if (!state_->job.valid() || !job_holds_processes(state_->job.get())) return nullptr;
  return std::make_unique<LeftRunning>(std::move(state_->job));
}

Result<ExitStatus> Child::wait() {
  const HANDLE process = state_->process.get();
  if (::WaitForSingleObject(process, INFINITE) == WAIT_FAILED) return IoError::last_os_error();
  DWORD code = 0;
  if (!::GetExitCodeProcess(process, &code)) return IoError::last_os_error();
  // Codes from 2^31 up (NTSTATUS values such as 0xC000013A) read as negative.
  return ExitStatus{static_cast<std::int32_t>(code), 0};
}

}  // namespace platform
