#pragma once
// What a golden-output suite tells the golden workflow about itself: its
// project tree and golden folder, the tool it runs and how it runs it, and
// what a fresh sandbox home holds. The workflow knows nothing else of it.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace golden {

// Variables set for a tool run on top of the inherited environment, in this order.
using ToolEnvironment = std::vector<std::pair<std::string, std::string>>;

struct HomeFile {
  std::string path;  // relative to the home, with forward slashes
  std::string content;
};

struct SuiteDescription {
  std::filesystem::path root;          // the project tree
  std::filesystem::path golden_dir;    // where the golden files are
  std::filesystem::path default_tool;  // the tool a run starts unless `tool_variable` names another
  std::string tool_variable;           // the environment variable that names another tool
  // The environment of a run of the tool at `tool` in the sandbox home `home`.
  std::function<ToolEnvironment(const std::filesystem::path& home, const std::filesystem::path& tool)>
      tool_environment;
  std::vector<HomeFile> home_files;  // what a fresh sandbox home holds
  // What a test's name is made of before its golden case: the scenario file
  // <case>.toml in the golden folder is the test <test_prefix><case>.
  std::string test_prefix;
};

}  // namespace golden
