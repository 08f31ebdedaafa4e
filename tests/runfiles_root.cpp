// The project root of a suite that Bazel built. Such a build has no fixed
// root: it runs wherever Bazel (or a remote executor) placed it, with the
// golden files and the stand-in tool beside it as runfiles, in the runfiles
// tree's folder of the main repository. Bazel's runfiles protocol names the
// tree (RUNFILES_DIR, or TEST_SRCDIR under `bazel test`); a program started
// directly finds it beside itself as <program>.runfiles.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/os_string.hpp"
#include "platform/this_process/env.hpp"
#include "platform/this_process/executable_path.hpp"
#include "tests/suite_root.hpp"

namespace jux {
namespace {

std::optional<std::string> nonempty_env(const char* name) {
  auto value = platform::env_var(name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

std::filesystem::path runfiles_tree() {
  for (const char* name : {"RUNFILES_DIR", "TEST_SRCDIR"}) {
    if (auto value = nonempty_env(name)) return platform::path_from_os_string(*value);
  }
  if (auto self = platform::executable_path()) return self->concat(".runfiles");
  return {};
}

// The main repository's folder in the tree: named by TEST_WORKSPACE under
// `bazel test`; otherwise "_main" in a module build and the workspace's name
// (WORKSPACE) in an older one.
std::filesystem::path main_repository(const std::filesystem::path& tree) {
  if (auto value = nonempty_env("TEST_WORKSPACE")) return tree / platform::path_from_os_string(*value);
  std::error_code error;
  if (std::filesystem::is_directory(tree / "_main", error)) return tree / "_main";
  return tree / "golden_jux";
}

}  // namespace

std::filesystem::path suite_root() { return main_repository(runfiles_tree()); }

}  // namespace jux
