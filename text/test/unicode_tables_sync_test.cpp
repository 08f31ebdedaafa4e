// The committed Unicode tables are what the generator makes from the
// installed Unicode Character Database (Debian's unicode-data).
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(UnicodeTables, CommittedFileMatchesTheGenerator) {
  const std::string source = JUX_SOURCE_DIR;
  const std::string command = "python3 '" + source + "/text/gen_unicode_tables.py'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string generated;
  char chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) generated.append(chunk, n);
  ASSERT_EQ(::pclose(pipe), 0) << "the generator failed";

  std::ifstream committed_file(source + "/text/unicode_tables.cpp", std::ios::binary);
  std::stringstream committed;
  committed << committed_file.rdbuf();
  EXPECT_TRUE(generated == committed.str()) << "text/unicode_tables.cpp is stale: run text/gen_unicode_tables.py";
}

}  // namespace
