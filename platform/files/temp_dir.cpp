#include "platform/files/temp_dir.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "platform/files/detail/temp_dir_os.hpp"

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

// The directories whose TempDir still exists, each until its removal has
// finished. A name freed by a removal may be made again before the first
// owner has forgotten it, hence a multiset.
struct LiveDirs {
  std::recursive_mutex mutex;
  std::unordered_multiset<std::filesystem::path::string_type> paths;
};
// Made before main and never destroyed: held until the process ends, and
// there when memory has run out and the end of a run wants it.
LiveDirs& g_live_dirs = *new LiveDirs;
LiveDirs& live_dirs() { return g_live_dirs; }

}  // namespace

std::unique_lock<std::recursive_mutex> hold_temp_dirs() { return std::unique_lock(live_dirs().mutex); }

TempNameSource& thread_name_source() {
  thread_local SplitMix source;
  return source;
}

TempDir::TempDir(std::filesystem::path path) : path_(std::move(path)) {
  auto lock = hold_temp_dirs();
  live_dirs().paths.insert(path_.native());
}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

void TempDir::remove() noexcept {
  if (path_.empty()) return;
  // Known until it is gone: an interruption during a long removal finishes it.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  {
    auto lock = hold_temp_dirs();
    auto& paths = live_dirs().paths;
    if (auto it = paths.find(path_.native()); it != paths.end()) paths.erase(it);
  }
  path_.clear();
}

void remove_temp_dirs_for_good() {
  hold_temp_dirs().release();  // never unlocked
  for (const auto& path : live_dirs().paths) {
    // A thread may still be writing into the directory (a test filling its
    // home): removal then finds it not empty, and another pass gets the rest.
    // Once the directory is gone, nothing can be written into it.
    std::error_code error;
    for (int pass = 0; pass < 100; ++pass) {
      std::filesystem::remove_all(path, error);
      if (!error) break;
    }
  }
}

Result<TempDir> make_temp_dir_in(const std::filesystem::path& base, TempNameSource& names) {
  for (int attempt = 1; attempt <= kTempDirAttempts; ++attempt) {
    if (attempt == 4) names.reseed();
    std::filesystem::path candidate = base / names.next();
    // Held from creation to registration, so a final clean-up sees every directory.
    auto lock = hold_temp_dirs();
    Status made = create_one_dir(candidate);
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
