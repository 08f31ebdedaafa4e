/*
 * Builds trees under a fresh base folder, removes them with remove_tree and looks at what is left
 * on disk. The cases cover size and depth, a root that does not exist, links inside the tree and
 * as the root itself, and entries whose permissions stand in the way. Each test has its own
 * base(), so the same folder names can be used again.
 */
#include "platform/files/remove_tree.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "platform/files/temp_dir.hpp"
#include "platform/test/temp_base.hpp"

namespace {
namespace fs = std::filesystem;

class RemoveTree : public TempBase {};

TEST_F(RemoveTree, RemovesDeepAndWideTrees) {
  const fs::path root = base() / "root";
  fs::path deep = root;
  for (int i = 0; i < 300; ++i) deep /= "d";
  fs::create_directories(deep);
  std::ofstream(deep / "file") << "x";
  for (int i = 0; i < 500; ++i) std::ofstream(root / ("f" + std::to_string(i))) << i;
  for (int i = 0; i < 50; ++i) fs::create_directories(root / ("w" + std::to_string(i)) / "x");
  auto removed = platform::remove_tree(root);
  EXPECT_TRUE(removed.ok()) << removed.error().debug();
  EXPECT_FALSE(fs::exists(root));
}

TEST_F(RemoveTree, AMissingRootIsNoError) { EXPECT_TRUE(platform::remove_tree(base() / "none").ok()); }

// Links go as links: what they lead to stays.
TEST_F(RemoveTree, FollowsNoLink) {
  const fs::path outside = base() / "outside";
  fs::create_directories(outside / "inner");
  std::ofstream(outside / "inner/kept") << "x";
  const fs::path root = base() / "root";
  fs::create_directories(root / "a");
  std::error_code no_links;  // Windows allows links to privileged users only
  fs::create_directory_symlink(outside, root / "a/link_out", no_links);
  fs::create_directory_symlink(outside, base() / "root_link", no_links);
  EXPECT_TRUE(platform::remove_tree(root).ok());
  EXPECT_FALSE(fs::exists(root));
  // The second link call overwrote no_links, so it tells whether root_link was made. Here the link
  // is the root handed to remove_tree, and only the link may go.
  if (!no_links) {
    EXPECT_TRUE(platform::remove_tree(base() / "root_link").ok());
    EXPECT_FALSE(fs::is_symlink(base() / "root_link"));
  }
  EXPECT_TRUE(fs::exists(outside / "inner/kept"));
}

// What a program made read-only for its owner is opened up on the way.
TEST_F(RemoveTree, ReadOnlyEntriesGoToo) {
  const fs::path root = base() / "root";
  fs::create_directories(root / "ro/sub");
  std::ofstream(root / "ro/sub/file") << "x";
  std::ofstream(root / "ro/file") << "x";
  // Permissions are taken from the inside out: once `ro` has lost its execute bit, nothing below
  // it can be reached by path. `ro` can then be listed but not entered, and `sub` entered but not
  // changed.
  fs::permissions(root / "ro/file", fs::perms::owner_read);
  fs::permissions(root / "ro/sub", fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(root / "ro", fs::perms::owner_read);
  auto removed = platform::remove_tree(root);
  EXPECT_TRUE(removed.ok()) << removed.error().debug();
  EXPECT_FALSE(fs::exists(root));
}

}  // namespace
