#include "platform/files/temp_dir.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "platform/files/detail/temp_dir_ledger.hpp"
#include "platform/files/detail/temp_dir_os.hpp"
#include "platform/files/remove_tree.hpp"

namespace platform {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// splitmix64: fast and good enough; a collision only costs a retry.
class SplitMix final : public TempNameSource {
 public:
  SplitMix() {
    auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The state's own address differs between threads and, with address
    // layout randomisation, between processes.
    state_ = now ^ (std::hash<std::thread::id>{}(std::this_thread::get_id()) * 0x9E3779B97F4A7C15ull) ^
             static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this));
  }
  std::string next() override {
    std::string name = ".tmp";
    for (int i = 0; i < 6; ++i) name.push_back(kAlphabet[below(kAlphabet.size())]);
    return name;
  }
  // Keeps the old state when the OS's source fails.
  void reseed() override {
    std::uint64_t seed = 0;
    if (os_random(seed)) state_ = seed;
  }

 private:
  std::uint64_t draw() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n) by rejecting the uneven top of the range.
  std::size_t below(std::size_t n) {
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x;
    do x = draw(); while (x >= limit);
    return static_cast<std::size_t>(x % n);
  }
  std::uint64_t state_;
};

IoError path_error(const std::filesystem::path& path, IoError err) {
  IoErrorKind kind = err.kind();
  return IoError::wrapped(kind, std::make_shared<PathError>(path, std::move(err)));
}

// The directories not known to be gone: each from its creation until its
// removal has succeeded. A name freed by a removal may be made again before
// the first owner has forgotten it, hence a multiset.
struct LiveDirs {
  std::recursive_mutex mutex;
  std::unordered_multiset<std::filesystem::path::string_type> paths;
};
// Made before main and never destroyed: held until the process ends, and
// there when memory has run out and the end of a run wants it.
LiveDirs& g_live_dirs = *new LiveDirs;
LiveDirs& live_dirs() { return g_live_dirs; }

// A program that was writing into the directory may have added an entry
// after its folder was emptied; another pass takes it.
constexpr int kRemovalPasses = 3;
// At the end of a run a thread may still be filling a home it is making.
constexpr int kFinalRemovalPasses = 100;

Status remove_in_passes(const std::filesystem::path& path, int passes = kRemovalPasses) {
  Status removed;
  for (int pass = 0; pass < passes; ++pass) {
    removed = remove_tree(path);
    if (removed) break;
    // Any other failure would only meet itself again.
    if (pass + 1 >= kRemovalPasses && removed.error().kind() != IoErrorKind::DirectoryNotEmpty) break;
  }
  return removed;
}

}  // namespace

struct TempDir::State {
  std::filesystem::path path;
  std::mutex mutex;
  std::vector<std::unique_ptr<Tenant>> tenants;
};

std::unique_lock<std::recursive_mutex> hold_temp_dirs() { return std::unique_lock(live_dirs().mutex); }

TempNameSource& thread_name_source() {
  thread_local SplitMix source;
  return source;
}

TempDir::TempDir(std::filesystem::path path) : state_(std::make_unique<State>()) {
  state_->path = std::move(path);
  auto lock = hold_temp_dirs();
  live_dirs().paths.insert(state_->path.native());
}

TempDir::TempDir(TempDir&& other) noexcept = default;

TempDir& TempDir::operator=(TempDir&& other) noexcept {
  if (this != &other) {
    remove();
    state_ = std::move(other.state_);
  }
  return *this;
}

TempDir::~TempDir() { remove(); }

const std::filesystem::path& TempDir::path() const {
  static const std::filesystem::path none;
  return state_ ? state_->path : none;
}

void TempDir::add_tenant(std::unique_ptr<Tenant> tenant) const {
  std::lock_guard lock(state_->mutex);
  state_->tenants.push_back(std::move(tenant));
}

void TempDir::remove() noexcept {
  if (!state_) return;
  std::vector<std::unique_ptr<Tenant>> tenants;
  {
    std::lock_guard lock(state_->mutex);
    tenants.swap(state_->tenants);
  }
  for (const auto& tenant : tenants) tenant->end();
  // Known until it is gone: an interruption during a long removal finishes
  // it, and the end of the run tries a failed one again.
  if (remove_in_passes(state_->path)) {
    auto lock = hold_temp_dirs();
    auto& paths = live_dirs().paths;
    if (auto it = paths.find(state_->path.native()); it != paths.end()) paths.erase(it);
    note_temp_dir_removed(state_->path);
  }
  state_.reset();
}

std::vector<TempDirLeft> remove_temp_dirs_for_good() {
  hold_temp_dirs().release();  // never unlocked
  std::vector<TempDirLeft> left;
  for (const auto& native : live_dirs().paths) {
    // A thread may still be writing into the directory (a test filling its
    // home): removal then finds it not empty, and another pass gets the rest.
    // Once the directory is gone, nothing can be written into it.
    const std::filesystem::path path(native);
    if (Status removed = remove_in_passes(path, kFinalRemovalPasses); !removed) {
      left.push_back({path, removed.error()});
    } else {
      note_temp_dir_removed(path);
    }
  }
  // What is left stays recorded, for the next run to try again.
  close_temp_dir_ledger(left.empty());
  return left;
}

void record_temp_dirs(std::string_view program) { start_temp_dir_ledger(system_temp_dir(), program); }

Result<TempDir> make_temp_dir_in(const std::filesystem::path& base, TempNameSource& names) {
  for (int attempt = 1; attempt <= kTempDirAttempts; ++attempt) {
    if (attempt == 4) names.reseed();
    std::filesystem::path candidate = base / names.next();
    // Held from creation to registration, so a final clean-up sees every directory.
    auto lock = hold_temp_dirs();
    // Recorded before it stands in the base, when a ledger keeps records.
    std::optional<Status> recorded = make_recorded_dir(candidate);
    Status made = recorded ? std::move(*recorded) : create_one_dir(candidate);
    if (made) return TempDir(std::move(candidate));
    lock.unlock();
    const IoErrorKind kind = made.error().kind();
    if (kind == IoErrorKind::AlreadyExists || kind == IoErrorKind::AddrInUse) continue;
    return path_error(candidate, made.error());
  }
  return path_error(base, IoError::wrapped_text(IoErrorKind::AlreadyExists, "too many temporary files exist"));
}

std::filesystem::path system_temp_dir() {
  std::filesystem::path base = os_temp_dir();
  if (base.is_relative()) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(base, ec);
    if (!ec) base = absolute;
  }
  return base;
}

Result<TempDir> make_temp_dir() { return make_temp_dir_in(system_temp_dir()); }

}  // namespace platform
