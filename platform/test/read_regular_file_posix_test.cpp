// A regular file's bytes through one open; anything else refused unread.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/files/file_io.hpp"
#include "test_support/scratch_dir.hpp"

namespace {

// The three contents are an empty file, a few bytes and 300 * 1024 = 307200 bytes. Each round
// truncates and rewrites the same file, so the order matters: the last round leaves `big` in it
// for the link check below.
TEST(ReadRegularFile, ReadsRegularFilesAndLinksToThem) {
  test_support::ScratchDir dir("read_regular_");
  const std::string big(300 * 1024, 'x');
  for (const std::string& bytes : {std::string(), std::string("a\nb"), big}) {
    std::ofstream(dir.path() / "f", std::ios::binary | std::ios::trunc) << bytes;
    auto read = platform::read_regular_file(dir.path() / "f");
    ASSERT_TRUE(read) << read.error().debug();
    EXPECT_EQ(read.value(), bytes);
  }
  // The target is relative, so it resolves against the folder that holds the link, not the working
  // directory.
  std::filesystem::create_symlink("f", dir.path() / "link");
  EXPECT_EQ(platform::read_regular_file(dir.path() / "link").value(), big);
  auto proc = platform::read_regular_file("/proc/self/status");  // a size of 0, read to its end
  ASSERT_TRUE(proc);
  EXPECT_NE(proc.value().find("Name:"), std::string::npos);
}

TEST(ReadRegularFile, RefusesWhatIsNoRegularFileUnread) {
  test_support::ScratchDir dir("read_regular_");
  // No writer ever opens this fifo, so an open that waited for one would hang the test instead of
  // failing it.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path() / "folder");
  for (const char* name : {"fifo", "folder"}) {
    auto read = platform::read_regular_file(dir.path() / name);
    ASSERT_FALSE(read) << name;
    EXPECT_EQ(read.error().display(), "it is not a regular file") << name;
  }
  // A read of this device never meets an end, so the refusal has to come before reading.
  EXPECT_EQ(platform::read_regular_file("/dev/zero").error().display(), "it is not a regular file");
  EXPECT_EQ(platform::read_regular_file(dir.path() / "missing").error().kind(), platform::IoErrorKind::NotFound);
}

}  // namespace
