// The committed Unicode tables are what the generator makes from the
// installed Unicode Character Database (Debian's unicode-data). Another
// version of the database, or none, makes other tables: the check is then
// skipped, with the reason.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

const std::string kDatabase = "/usr/share/unicode";

std::string read_all(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The first Unicode version ("15.0.0") that `pattern` finds in `text`, or "".
std::string version_in(const std::string& text, const std::regex& pattern) {
  std::smatch found;
  return std::regex_search(text, found, pattern) ? found[1].str() : "";
}

TEST(UnicodeTables, CommittedFileMatchesTheGenerator) {
  const std::string source = JUX_SOURCE_DIR;
  const std::string committed = read_all(source + "/text/unicode_tables.cpp");
  const std::string made_from = version_in(committed, std::regex("from the Unicode ([0-9]+\\.[0-9]+\\.[0-9]+)"));
  ASSERT_NE(made_from, "") << "text/unicode_tables.cpp does not name its Unicode version";
  std::string derived_first_line;
  std::getline(std::ifstream(kDatabase + "/DerivedCoreProperties.txt"), derived_first_line);
  const std::string installed = version_in(derived_first_line, std::regex("-([0-9]+\\.[0-9]+\\.[0-9]+)\\.txt"));
  if (installed.empty()) GTEST_SKIP() << "no Unicode " << made_from << " data in " << kDatabase << " (unicode-data)";
  if (installed != made_from) {
    GTEST_SKIP() << "the installed Unicode data is " << installed << ", the tables were made from " << made_from;
  }

  const std::string command = "python3 '" + source + "/text/gen_unicode_tables.py' '" + kDatabase + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string generated;
  char chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) generated.append(chunk, n);
  ASSERT_EQ(::pclose(pipe), 0) << "the generator failed";
  EXPECT_TRUE(generated == committed) << "text/unicode_tables.cpp is stale: run text/gen_unicode_tables.py";
}

}  // namespace
