#pragma once
// Bytes gathered from a stream of unknown length, such as a child's output.
// The bytes live in one mapping that grows in place: when it must grow, the
// operating system moves its pages rather than copying the bytes. So each
// byte is written once, by the read that fetched it, and the memory in use
// stays close to the bytes held, however large they get.

#include <cstddef>
#include <span>
#include <string_view>

namespace platform {

class ByteBuffer {
 public:
  ByteBuffer() noexcept = default;
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;
  ~ByteBuffer();

  const char* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  char operator[](std::size_t i) const noexcept { return data_[i]; }
  std::string_view view() const noexcept { return {data_, size_}; }
  operator std::string_view() const noexcept { return view(); }
  friend bool operator==(const ByteBuffer& a, std::string_view b) noexcept { return a.view() == b; }

  // Writable room after the bytes held, at least `at_least` bytes of it;
  // empty when the memory cannot be had. Room that is never written costs
  // address space only.
  std::span<char> room(std::size_t at_least) noexcept;
  // Counts the first `n` bytes of the room as held.
  void commit(std::size_t n) noexcept { size_ += n; }

 private:
  void release() noexcept;

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // bytes mapped
};

}  // namespace platform
