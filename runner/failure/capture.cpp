#include "runner/failure/capture.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iostream>
#include <streambuf>

namespace runner {
namespace {
thread_local CaptureBuffer* t_target = nullptr;
std::atomic<bool> g_spawn_hook{false};

std::recursive_mutex& console_mutex() {
  static auto* mutex = new std::recursive_mutex;  // never destroyed: used until _Exit
  return *mutex;
}

// Sends what a thread writes to its capture target, or to the stream's real
// buffer when it has none. It keeps no buffer of its own, so every write is
// routed by the thread that makes it.
class RoutingBuffer final : public std::streambuf {
 public:
  explicit RoutingBuffer(std::streambuf* real) : real_(real) {}

 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (CaptureBuffer* target = t_target) {
      target->append({s, static_cast<std::size_t>(n)});
      return n;
    }
    std::lock_guard lock(console_mutex());
    std::streamsize written = real_->sputn(s, n);
    // Line-buffered towards the console, so uncaptured test output shows up
    // as it is printed, not at exit.
    if (std::memchr(s, '\n', static_cast<std::size_t>(n)) != nullptr) real_->pubsync();
    return written;
  }

  int sync() override {
    if (t_target) return 0;
    std::lock_guard lock(console_mutex());
    return real_->pubsync();
  }

 private:
  std::streambuf* real_;
};
}  // namespace

void CaptureBuffer::add_label(std::string_view label) {
  std::lock_guard lock(mutex_);
  std::vector<std::string>& labels = attachments_.labels;
  if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.emplace_back(label);
}

CaptureTarget capture_target() { return t_target != nullptr ? t_target->shared_from_this() : nullptr; }
void set_capture_target(const CaptureTarget& target) { t_target = target.get(); }

void install_stream_capture() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Leaked on purpose: the streams outlive every static destructor.
    for (std::ostream* stream : {&std::cout, &std::cerr, &std::clog}) {
      stream->flush();
      stream->rdbuf(new RoutingBuffer(stream->rdbuf()));
    }
  });
}

void set_spawn_hook(bool enabled) { g_spawn_hook.store(enabled); }

std::thread spawn_thread(std::function<void()> fn) {
  CaptureTarget target = g_spawn_hook.load() ? capture_target() : nullptr;
  // The thread's copy of the target keeps the buffer alive while it runs.
  return std::thread([target = std::move(target), fn = std::move(fn)] {
    set_capture_target(target);
    fn();
  });
}

std::unique_lock<std::recursive_mutex> hold_console() { return std::unique_lock(console_mutex()); }

}  // namespace runner
