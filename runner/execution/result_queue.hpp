#pragma once
// The channel from the workers to the run loop: many writers, one reader,
// unbounded. The reader sleeps in a condition-variable wait, never polls.
// Its storage is kept when it runs empty, so once it has grown pushes stop
// allocating.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace runner {

template <class T>
class ResultQueue {
 public:
  void push(T item) {
    {
      std::lock_guard lock(mutex_);
      items_.push_back(std::move(item));
    }
    ready_.notify_one();
  }

  // Waits without a time limit.
  T pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !empty(); });
    return take();
  }

  // Waits until `deadline` at the latest; nothing when it passed first.
  template <class Clock, class Duration>
  std::optional<T> pop_until(std::chrono::time_point<Clock, Duration> deadline) {
    std::unique_lock lock(mutex_);
    if (!ready_.wait_until(lock, deadline, [&] { return !empty(); })) return std::nullopt;
    return take();
  }

 private:
  bool empty() const { return head_ == items_.size(); }

  T take() {
    T item = std::move(items_[head_++]);
    if (empty()) {
      items_.clear();
      head_ = 0;
    }
    return item;
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<T> items_;
  std::size_t head_ = 0;  // the oldest item not yet taken
};

}  // namespace runner
