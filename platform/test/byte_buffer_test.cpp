#include "platform/process/byte_buffer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Writes `total` bytes of a known pattern in pieces of `piece` bytes.
platform::ByteBuffer filled(std::size_t total, std::size_t piece) {
  platform::ByteBuffer buffer;
  for (std::size_t done = 0; done < total;) {
    const std::size_t n = std::min(piece, total - done);
    // The span may be larger than asked for; only the n bytes passed to commit() count as written.
    std::span<char> room = buffer.room(n);
    EXPECT_GE(room.size(), n);
    for (std::size_t i = 0; i < n; ++i) room[i] = static_cast<char>('a' + (done + i) % 26);
    buffer.commit(n);
    done += n;
  }
  return buffer;
}

// Across many growths, of odd and large pieces, every byte stays in place.
TEST(ByteBuffer, KeepsEveryByteAsItGrows) {
  // 65537 in pieces of 7 ends with a short piece of 3 bytes; a total of 0 never calls room().
  for (auto [total, piece] : {std::pair<std::size_t, std::size_t>{0, 1}, {1, 1}, {65536, 65536}, {65537, 7},
                              {5u << 20, 65521}, {3u << 20, 3u << 20}}) {
    platform::ByteBuffer buffer = filled(total, piece);
    ASSERT_EQ(buffer.size(), total);
    std::string expected(total, '\0');
    for (std::size_t i = 0; i < total; ++i) expected[i] = static_cast<char>('a' + i % 26);
    EXPECT_TRUE(buffer == expected) << total << " in pieces of " << piece;
  }
}

TEST(ByteBuffer, MovingHandsTheBytesOver) {
  platform::ByteBuffer from = filled(100000, 4096);
  const char* bytes = from.data();
  platform::ByteBuffer to = std::move(from);
  // The same address shows that the storage itself changed hands and was not copied.
  EXPECT_EQ(to.data(), bytes);
  EXPECT_EQ(to.size(), 100000u);
  EXPECT_TRUE(from.empty());
  EXPECT_EQ(from.view(), "");
  to = filled(10, 10);
  EXPECT_EQ(to.view(), "abcdefghij");
}

// Small buffers made and dropped on many threads at once, as the readers of
// tool runs do: each starts empty and holds only its own bytes, whatever
// memory an earlier one left.
TEST(ByteBuffer, SmallBuffersOnManyThreadsHoldTheirOwnBytes) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int round = 0; round < 200; ++round) {
        platform::ByteBuffer buffer;
        if (!buffer.empty() || buffer.view() != "") ++wrong;
        const std::string bytes(static_cast<std::size_t>(1 + (t * 200 + round) % 5000), static_cast<char>('a' + t));
        std::span<char> room = buffer.room(bytes.size());
        std::memcpy(room.data(), bytes.data(), bytes.size());
        buffer.commit(bytes.size());
        if (buffer != bytes) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
