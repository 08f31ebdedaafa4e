/*
 * Checks how make_temp_dir_in picks a name, makes the folder and gives it up again. Some tests
 * draw real names and look at the folders on disk. Others pass a FixedNames source, whose constant
 * answer makes a collision or a missing parent certain, and then read its counters to see how many
 * attempts were made.
 */
#include "platform/files/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/test/os_facts.hpp"
#include "platform/test/temp_base.hpp"
#include "text/debug_form.hpp"

namespace {
namespace fs = std::filesystem;

class TempDirTest : public TempBase {};

// Always offers the same name; counts what it was asked.
class FixedNames final : public platform::TempNameSource {
 public:
  explicit FixedNames(std::string name) : name_(std::move(name)) {}
  std::string next() override {
    ++drawn;
    return name_;
  }
  // Notes how many names were drawn before the reseed, so an entry of 3 means between the third
  // and the fourth attempt.
  void reseed() override { reseeded_after.push_back(drawn); }
  int drawn = 0;
  std::vector<int> reseeded_after;

 private:
  std::string name_;
};

bool is_temp_name(const std::string& name) {
  // Four characters of prefix and six letters or digits make 10. The cast is needed because
  // isalnum is undefined for negative char values.
  return name.size() == 10 && name.starts_with(".tmp") &&
         std::all_of(name.begin() + 4, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

TEST_F(TempDirTest, NamesFollowThePatternAndDiffer) {
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    auto dir = platform::make_temp_dir_in(base());
    ASSERT_TRUE(dir.ok()) << dir.error().debug();
    EXPECT_EQ(dir.value().path().parent_path(), base());
    std::string name = dir.value().path().filename().string();
    EXPECT_TRUE(is_temp_name(name)) << name;
    EXPECT_TRUE(fs::is_directory(dir.value().path()));
    names.insert(name);
  }
  // Each folder is gone by the end of its round, so a name may come up again; up to 9 repeats in
  // 200 are let pass.
  EXPECT_GT(names.size(), 190u);
}

TEST_F(TempDirTest, ReleaseRemovesTheWholeTree) {
  fs::path path;
  {
    auto dir = platform::make_temp_dir_in(base());
    ASSERT_TRUE(dir.ok());
    path = dir.value().path();
    fs::create_directories(path / "a/b/c");
    std::ofstream(path / "a/b/c/file") << "x";
    std::error_code no_links;  // Windows allows links to privileged users only
    // This link leads back to the folder that holds the tree; following it would take base()
    // along, which the last check would show.
    fs::create_directory_symlink(base(), path / "a/link_out", no_links);  // followed by nothing
    // The move hands over the duty to remove: the folder must outlast it and go when the scope
    // ends.
    platform::TempDir moved = std::move(dir).value();
    EXPECT_TRUE(fs::exists(path));
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(base()));
}

TEST_F(TempDirTest, TakenNamesAreRetriedWithAReseedBeforeTheFourthAttempt) {
  fs::create_directory(base() / ".tmpTAKEN");
  FixedNames names(".tmpTAKEN");
  auto dir = platform::make_temp_dir_in(base(), names);
  ASSERT_FALSE(dir.ok());
  EXPECT_EQ(names.drawn, platform::kTempDirAttempts);
  EXPECT_EQ(names.reseeded_after, std::vector<int>{3});
  EXPECT_EQ(dir.error().kind(), platform::IoErrorKind::AlreadyExists);
  EXPECT_EQ(dir.error().display(), "too many temporary files exist at path " + text::debug_path(base()));
  EXPECT_EQ(dir.error().debug(), "Custom { kind: AlreadyExists, error: PathError { path: " + text::debug_path(base()) +
                                     ", err: Custom { kind: AlreadyExists, error: \"too many temporary files "
                                     "exist\" } } }");
}

TEST_F(TempDirTest, OtherErrorsNameTheCandidate) {
  FixedNames names(".tmpABCDEF");
  auto dir = platform::make_temp_dir_in(base() / "missing", names);
  ASSERT_FALSE(dir.ok());
  // Only a taken name is worth another attempt; a missing parent ends the search after the first.
  EXPECT_EQ(names.drawn, 1);
  EXPECT_EQ(dir.error().kind(), platform::IoErrorKind::NotFound);
  EXPECT_EQ(dir.error().debug(), "Custom { kind: NotFound, error: PathError { path: " +
                                     text::debug_path(base() / "missing" / ".tmpABCDEF") + ", err: " +
                                     platform::IoError::os(os_facts::kMissingFolderCode).debug() + " } }");
}

}  // namespace
