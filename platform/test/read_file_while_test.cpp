// A file read a block at a time for as long as the reader wants more: what
// was read, whether it was all, and the file's size either way.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/files/file_io.hpp"
#include "test_support/scratch_dir.hpp"

namespace {

TEST(ReadFileWhile, StopsWhenNoMoreIsWanted) {
  test_support::ScratchDir dir("read_while_");
  const std::string bytes(300 * 1024, 'x');
  std::ofstream(dir / "f", std::ios::binary) << bytes;
  struct Case {
    std::uint64_t most;  // wanted while the size and the bytes read are no more
    bool whole;
  } cases[] = {{SIZE_MAX, true}, {bytes.size(), true}, {bytes.size() - 1, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.most);
    auto read = platform::read_file_while(dir / "f", 1024, [&](std::uint64_t size, std::string_view so_far) {
      return size <= c.most && so_far.size() <= c.most;
    });
    ASSERT_TRUE(read) << read.error().debug();
    EXPECT_EQ(read.value().whole, c.whole);
    EXPECT_EQ(read.value().size, bytes.size());
    EXPECT_EQ(read.value().bytes, c.whole ? bytes : "");  // the size alone said no
  }
  // Past a count of bytes read: a block more at most.
  auto start = platform::read_file_while(dir / "f", 0, [](std::uint64_t, std::string_view so_far) {
    return so_far.size() < 100 * 1024;
  });
  ASSERT_TRUE(start);
  EXPECT_FALSE(start.value().whole);
  EXPECT_GE(start.value().bytes.size(), 100u * 1024);
  EXPECT_LT(start.value().bytes.size(), 200u * 1024);
  EXPECT_EQ(start.value().bytes, bytes.substr(0, start.value().bytes.size()));
  EXPECT_EQ(platform::read_file_while(dir / "missing", 0, [](std::uint64_t, std::string_view) { return true; })
                .error()
                .kind(),
            platform::IoErrorKind::NotFound);
}

}  // namespace
