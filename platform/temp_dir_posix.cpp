/*
 * Creates uniquely named temporary directories by drawing random names and letting mkdir decide
 * whether one is free. make_temp_dir picks the base directory; make_temp_dir_in tries again on a
 * name clash, up to kTempDirAttempts times, and returns any other failure at once with the path
 * attached. The name generator is one per thread, so drawing from it needs no lock.
 */
#include "platform/temp_dir.hpp"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/env.hpp"

namespace platform {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// splitmix64: fast and good enough; a collision only costs a retry.
class SplitMix final : public TempNameSource {
 public:
  SplitMix() {
    auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Mixing in the thread and process ids keeps generators seeded in the same clock tick apart.
    state_ = now ^ (std::hash<std::thread::id>{}(std::this_thread::get_id()) * 0x9E3779B97F4A7C15ull) ^
             static_cast<std::uint64_t>(::getpid());
  }
  std::string next() override {
    std::string name = ".tmp";
    for (int i = 0; i < 6; ++i) name.push_back(kAlphabet[below(kAlphabet.size())]);
    return name;
  }
  // Keeps the old state when the OS's source fails.
  void reseed() override {
    std::uint64_t seed = 0;
    if (::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) state_ = seed;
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
    // For n = 62, UINT64_MAX % 62 is 15, so limit is a multiple of 62 and the top 16 values are
    // drawn again. n must not be 0.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x;
    do x = draw(); while (x >= limit);
    return static_cast<std::size_t>(x % n);
  }
  std::uint64_t state_;
};

IoError path_error(const std::filesystem::path& path, IoError err) {
  // Read first, because err is moved from in the next statement.
  IoErrorKind kind = err.kind();
  return IoError::wrapped(kind, std::make_shared<PathError>(path, std::move(err)));
}

}  // namespace

std::filesystem::path system_temp_dir() {
  auto tmpdir = env_var("TMPDIR");
  std::filesystem::path base = tmpdir && !tmpdir->empty() ? std::filesystem::path(*tmpdir) : "/tmp";
  if (base.is_relative()) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(base, ec);
    if (!ec) base = absolute;
  }
  return base;
}

TempNameSource& thread_name_source() {
  thread_local SplitMix source;
  return source;
}

Result<TempDir> make_temp_dir_in(const std::filesystem::path& base, TempNameSource& names) {
  for (int attempt = 1; attempt <= kTempDirAttempts; ++attempt) {
    if (attempt == 4) names.reseed();
    std::filesystem::path candidate = base / names.next();
    // Held from before mkdir until the constructor has registered the path, so the final sweep
    // can't run in between and miss the directory.
    auto lock = hold_temp_dirs();
    if (::mkdir(candidate.c_str(), 0777) == 0) return TempDir(std::move(candidate));
    // Saved before unlocking, which may change errno.
    int code = errno;
    lock.unlock();
    if (code == EEXIST || code == EADDRINUSE) continue;
    return path_error(candidate, IoError::os(code));
  }
  return path_error(base, IoError::wrapped_text(IoErrorKind::AlreadyExists, "too many temporary files exist"));
}

Result<TempDir> make_temp_dir() { return make_temp_dir_in(system_temp_dir()); }

}  // namespace platform
