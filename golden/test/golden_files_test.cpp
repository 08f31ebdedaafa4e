// How much of a golden file is read: whole what could match or is small
// enough to show, only a start of anything larger.
#include "golden/golden_files.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "test_support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kShown = golden::kGoldenShownWhole;

std::string lines(const std::string& line, std::uintmax_t size) {
  std::string text;
  while (text.size() < size) text += line;
  return text;
}

TEST(ReadGolden, WholeWithinTheLimitFailsPastIt) {
  struct Case {
    std::string what;
    golden::GoldenLimit limit;
    std::uintmax_t size;      // a sparse file of this size, unless `bytes`
    std::string bytes;
    std::optional<std::string> past;  // the error past the limit
  } cases[] = {
      {"exit code", golden::exit_code_limit(), 4096, {}, {}},
      {"exit code", golden::exit_code_limit(), 4097, {}, "it holds 4097 bytes, more than the 4096 an exit-code file may hold"},
      {"output", golden::output_limit(13), kShown, {}, {}},
      {"output", golden::output_limit(13), kShown + 1, {}, "it holds 16777217 bytes, too many to match 13 bytes of output"},
      {"output", golden::output_limit(kShown + 5), kShown + 5, {}, {}},
      {"output", golden::output_limit(0), std::uintmax_t{8} << 30, {}, "it holds 8589934592 bytes, too many to match 0 bytes of output"},
      // Wildcards alone may match anything however many they are.
      {"text", golden::text_output_limit("x\n"), 0, lines("...\n", kShown + 1), {}},
      {"text", golden::text_output_limit("x\n"), 0, lines("[..]\n", kShown + 1),
       "it holds 16777220 bytes, too many to match 2 bytes of output"},
      {"text", golden::text_output_limit(""), std::uintmax_t{8} << 30, {}, "it holds 8589934592 bytes, too many to match 0 bytes of output"},
  };
  test_support::ScratchDir dir("read_golden_");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what + " " + std::to_string(c.size) + " " + std::to_string(c.bytes.size()));
    const fs::path path = dir / "golden";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    if (c.bytes.empty()) {
      // Sparse where the file system allows it; Wine reserves the blocks,
      // which a disk with less room refuses.
      std::error_code made;
      fs::resize_file(path, c.size, made);
      if (made && c.size > (std::uintmax_t{1} << 30)) {
        std::cout << "left out: a file of " << c.size << " bytes cannot be made here: " << made.message() << "\n";
        continue;
      }
      ASSERT_FALSE(made) << made.message();
    }
    auto read = golden::read_golden(path, c.limit);
    if (!c.past) {
      ASSERT_TRUE(read) << read.error().display();
      EXPECT_EQ(read.value().size(), fs::file_size(path));
      continue;
    }
    ASSERT_FALSE(read);
    EXPECT_TRUE(golden::past_limit(read.error()));
    EXPECT_EQ(read.error().display(), *c.past);
  }
}

}  // namespace
