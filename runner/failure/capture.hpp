#pragma once
// Per-thread output capture.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "runner/core/attachments.hpp"
#include "runner/core/made_message.hpp"
#include "runner/core/test_failure.hpp"
#include "runner/core/text_marks.hpp"

namespace runner {

class CaptureBuffer : public std::enable_shared_from_this<CaptureBuffer> {
 public:
  // `keep_attachments`: whether a report asked for what bodies attach
  // (runner/failure/attach.hpp); without it nothing attached is kept.
  explicit CaptureBuffer(bool keep_attachments = false) : keep_attachments_(keep_attachments) {}

  void append(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    bytes_.append(bytes);
  }
  std::string contents() const {
    std::lock_guard lock(mutex_);
    return bytes_;
  }
  // Room for `more` bytes after those held, so that a large report goes in
  // without the buffer growing (and copying itself) on the way.
  void reserve_more(std::size_t more) {
    std::lock_guard lock(mutex_);
    bytes_.reserve(bytes_.size() + more);
  }
  // Appends `before`, then the message made in place, then `after`, in one
  // piece: a large message is made here instead of being copied in. Gives
  // where the message's bytes stand.
  CapturedSpan append_made(std::string_view before, const MadeMessage& message, std::string_view after) {
    std::lock_guard lock(mutex_);
    bytes_.reserve(bytes_.size() + before.size() + message.size + after.size());
    bytes_.append(before);
    const std::size_t at = bytes_.size();
    message.append(bytes_);
    const CapturedSpan made{at, bytes_.size() - at};
    bytes_.append(after);
    return made;
  }
  // Appends `bytes` with stretches of them (offsets within `bytes`) marked.
  void append_marked(std::string_view bytes, const TextMarks& marks) {
    std::lock_guard lock(mutex_);
    for (const TextMark& mark : marks) marks_.push_back({bytes_.size() + mark.offset, mark.length, mark.added});
    bytes_.append(bytes);
  }
  // The bytes so far, leaving the buffer empty; take_marks() then gives
  // their marks.
  std::string take() {
    std::lock_guard lock(mutex_);
    return std::exchange(bytes_, {});
  }
  TextMarks take_marks() {
    std::lock_guard lock(mutex_);
    return std::exchange(marks_, {});
  }

  bool keeps_attachments() const { return keep_attachments_; }
  // Only when they are kept.
  void attach(KeptComparison comparison) {
    std::lock_guard lock(mutex_);
    attachments_.comparisons.push_back(std::move(comparison));
  }
  void attach(KeptOutput output) {
    std::lock_guard lock(mutex_);
    attachments_.outputs.push_back(std::move(output));
  }
  void add_label(std::string_view label);
  // What was attached since the last call.
  Attachments take_attachments() {
    std::lock_guard lock(mutex_);
    return std::exchange(attachments_, {});
  }

 private:
  const bool keep_attachments_;
  mutable std::mutex mutex_;
  std::string bytes_;
  TextMarks marks_;
  Attachments attachments_;
};

using CaptureTarget = std::shared_ptr<CaptureBuffer>;

// The current thread's capture target, or null.
CaptureTarget capture_target();
// Installs (or with null removes) the current thread's capture target. The
// caller keeps the buffer alive while it is installed; a thread holds no
// reference of its own, so it has no destructor to register when it starts.
void set_capture_target(const CaptureTarget& target);

// Routes std::cout, std::cerr and std::clog through the capture targets:
// a thread with a target writes to its buffer, others to the real stream.
void install_stream_capture();

// Starts a thread that inherits the caller's capture target while the spawn
// hook is installed (a capturing run).
std::thread spawn_thread(std::function<void()> fn);
void set_spawn_hook(bool enabled);

// Held while uncaptured text goes to the real standard streams, so that a
// dying thread's captured output is not interleaved with other text.
std::unique_lock<std::recursive_mutex> hold_console();

}  // namespace runner
