#include "platform/process/byte_buffer.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

// Writes `total` bytes of a known pattern in pieces of `piece` bytes.
platform::ByteBuffer filled(std::size_t total, std::size_t piece) {
  platform::ByteBuffer buffer;
  for (std::size_t done = 0; done < total;) {
    const std::size_t n = std::min(piece, total - done);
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
  EXPECT_EQ(to.data(), bytes);
  EXPECT_EQ(to.size(), 100000u);
  EXPECT_TRUE(from.empty());
  EXPECT_EQ(from.view(), "");
  to = filled(10, 10);
  EXPECT_EQ(to.view(), "abcdefghij");
}

}  // namespace
