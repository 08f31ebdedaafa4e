#pragma once
// A system handle owned and closed once: a file descriptor on POSIX, a
// HANDLE on Windows. Includes nothing of this project, so that every file
// of the layer, the Windows API header among them, can use it.

#include <utility>

namespace platform {

#ifdef _WIN32
using NativeHandle = void*;  // HANDLE
#else
using NativeHandle = int;
#endif

class Handle {
 public:
  Handle() = default;
  explicit Handle(NativeHandle h) noexcept : h_(h) {}
  Handle(Handle&& other) noexcept : h_(other.release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }

  NativeHandle get() const noexcept { return h_; }
  // Neither "none" nor the system's failure value (-1; on Windows also
  // INVALID_HANDLE_VALUE besides null).
  bool valid() const noexcept { return is_valid(h_); }
  NativeHandle release() noexcept { return std::exchange(h_, kNone); }
  void reset(NativeHandle h = kNone) noexcept {
    if (valid()) close(h_);
    h_ = h;
  }

 private:
#ifdef _WIN32
  static constexpr NativeHandle kNone = nullptr;
  static bool is_valid(NativeHandle h) noexcept { return h != nullptr && h != reinterpret_cast<NativeHandle>(-1); }
#else
  static constexpr NativeHandle kNone = -1;
  static bool is_valid(NativeHandle h) noexcept { return h >= 0; }
#endif
  static void close(NativeHandle h) noexcept;

  NativeHandle h_ = kNone;
};

}  // namespace platform
