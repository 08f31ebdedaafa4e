#pragma once
// A terminal that keeps what the report writers send it, for their tests:
// every write on its own, the whole text with colour changes shown inline
// ("{2}ok{/}"), and the text as a reader had seen it at the last flush.

#include <string>
#include <vector>

#include "runner/terminal/terminal.hpp"

namespace test_support {

class FakeTerminal final : public runner::Terminal {
 public:
  platform::Status write(std::string_view bytes) override {
    if (fail_writes) return platform::IoError::from_kind(platform::IoErrorKind::BrokenPipe);
    writes.emplace_back(bytes);
    text += bytes;
    return {};
  }
  platform::Status flush() override {
    flushed = text;
    ++flushes;
    return {};
  }
  platform::Status set_foreground(unsigned colour) override {
    text += "{" + std::to_string(colour) + "}";
    coloured = true;
    return {};
  }
  platform::Status reset_colours() override {
    text += "{/}";
    return {};
  }

  // Whether something was written since the last flush.
  bool unflushed() const { return flushed.size() != text.size(); }
  // Forgets what was written so far.
  void clear() {
    text.clear();
    flushed.clear();
    writes.clear();
  }

  std::string text;
  std::string flushed;
  std::vector<std::string> writes;
  int flushes = 0;
  bool coloured = false;
  bool fail_writes = false;  // every write fails as on a closed pipe
};

}  // namespace test_support
