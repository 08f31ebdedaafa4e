#pragma once
// A scratch base folder of the test's own, made and removed as the
// harness's temporary folders are.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/files/temp_dir.hpp"

class TempBase : public ::testing::Test {
 protected:
  void SetUp() override {
    auto dir = platform::make_temp_dir();
    ASSERT_TRUE(dir.ok()) << dir.error().debug();
    base_.emplace(std::move(dir).value());
  }
  const std::filesystem::path& base() const { return base_->path(); }

 private:
  std::optional<platform::TempDir> base_;
};
