/*
 * Stores each write() call as its own entry, so tests can check both the text and how it was
 * split; colour calls succeed without leaving a trace.
 */
#pragma once
// A terminal that keeps every write, for tests of the report writers.

#include <string>
#include <vector>

#include "runner/terminal/terminal.hpp"

namespace runner::testing {

class StringTerminal final : public Terminal {
 public:
  platform::Status write(std::string_view bytes) override {
    // A failing write returns before recording, so writes and unflushed keep their earlier state.
    if (fail_writes) return platform::IoError::from_kind(platform::IoErrorKind::BrokenPipe);
    writes.emplace_back(bytes);
    unflushed = true;
    return {};
  }
  platform::Status flush() override {
    unflushed = false;
    return {};
  }
  platform::Status set_foreground(unsigned) override { return {}; }
  platform::Status reset_colours() override { return {}; }

  std::string text() const {
    std::string all;
    for (const auto& w : writes) all += w;
    return all;
  }

  std::vector<std::string> writes;
  bool unflushed = false;
  bool fail_writes = false;
};

}  // namespace runner::testing
