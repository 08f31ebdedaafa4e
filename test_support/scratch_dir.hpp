#pragma once
// A folder of its own for one test: made fresh under the system's temporary
// folder, removed with everything in it when the object goes.

#include <filesystem>
#include <string_view>

namespace test_support {

class ScratchDir {
 public:
  // The folder's name is `prefix` and a random part.
  explicit ScratchDir(std::string_view prefix = "jux_test_");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
