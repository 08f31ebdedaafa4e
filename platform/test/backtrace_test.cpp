#include "platform/crash/backtrace.hpp"

#include <gtest/gtest.h>

#include "platform/compiler.hpp"

// Exported: named through the dynamic symbol table (ELF) or the symbol table (COFF).
JUX_NOINLINE std::vector<platform::StackFrame> stack_from_exported_function() {
  auto frames = platform::capture_stack();
  volatile bool keep_frame = true;  // no tail call
  (void)keep_frame;
  return frames;
}

namespace {

// Internal: named through the file's full symbol table.
JUX_NOINLINE std::vector<platform::StackFrame> stack_from_internal_function() {
  auto frames = platform::capture_stack();
  volatile bool keep_frame = false;  // differs from the one above, so they are not folded into one
  (void)keep_frame;
  return frames;
}

TEST(Backtrace, NamesExportedAndInternalFunctions) {
  for (const auto& [frames, name] : {std::pair{stack_from_exported_function(), "stack_from_exported_function()"},
                                     std::pair{stack_from_internal_function(),
                                               "(anonymous namespace)::stack_from_internal_function()"}}) {
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].function, name);
    EXPECT_NE(frames[0].symbol_start, nullptr);
    EXPECT_LE(frames[0].symbol_start, frames[0].address);
    EXPECT_FALSE(frames[0].module.empty());
    EXPECT_NE(frames[1].function.find("Backtrace_NamesExportedAndInternalFunctions_Test"), std::string::npos)
        << frames[1].function;
  }
}

TEST(Backtrace, SkipLeavesOutCallers) {
  const auto all = platform::capture_stack();
  const auto fewer = platform::capture_stack(1);
  ASSERT_EQ(fewer.size() + 1, all.size());
  EXPECT_EQ(fewer[0].function, all[1].function);
}

}  // namespace
