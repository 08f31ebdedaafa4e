#include "platform/crash/crash_report.hpp"

#include <signal.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/process/process.hpp"

namespace {

// The handler found at installation still runs, after the report and before
// the abort.
TEST(CrashReport, ChainsToTheHandlerInstalledBefore) {
  if (!platform::crash_report_available()) GTEST_SKIP() << "the sanitizer keeps its own handlers for fatal signals";
  auto run = platform::run_captured({.program = std::string(JUX_CHILD_DIR) + "/crash_chained"});
  ASSERT_TRUE(run.ok()) << run.error().debug();
  EXPECT_EQ(run.value().status.signal, SIGABRT);
  EXPECT_EQ(run.value().stderr_bytes.view(),
            "\nthread 'worker' received a fatal signal: SIGSEGV (11)\n"
            "fatal error: the test run is aborted\n"
            "previous handler\n");
}

}  // namespace
