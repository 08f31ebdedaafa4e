#include "platform/backtrace.hpp"

#include <gtest/gtest.h>

// Outside the anonymous namespace: only exported functions have names at run time.
[[gnu::noinline]] std::vector<platform::StackFrame> stack_from_named_function() {
  auto frames = platform::capture_stack();
  volatile bool keep_frame = true;  // no tail call
  (void)keep_frame;
  return frames;
}

namespace {

TEST(Backtrace, NamesTheCallersFrames) {
  const auto frames = stack_from_named_function();
  ASSERT_FALSE(frames.empty());
  EXPECT_NE(frames[0].function.find("stack_from_named_function"), std::string::npos) << frames[0].function;
  EXPECT_NE(frames[0].symbol_start, nullptr);
  EXPECT_FALSE(frames[0].module.empty());
  EXPECT_LT(frames.size(), 128u);
}

}  // namespace
