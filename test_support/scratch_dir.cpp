#include "test_support/scratch_dir.hpp"

#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>

namespace test_support {
namespace fs = std::filesystem;

ScratchDir::ScratchDir(std::string_view prefix) {
  const fs::path base = fs::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed());
  // A name already taken (a leftover of a killed run) is never reused.
  for (int attempt = 0; attempt < 100; ++attempt) {
    char part[17];
    std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(random()));
    fs::path candidate = base / (std::string(prefix) + part);
    if (fs::create_directory(candidate)) {
      path_ = std::move(candidate);
      return;
    }
  }
  throw std::runtime_error("no free scratch folder name in " + base.string());
}

ScratchDir::~ScratchDir() {
  // A test may have taken its own rights away from the folder.
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

}  // namespace test_support
