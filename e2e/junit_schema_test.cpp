// Every kind of JUnit document the suites write validates against the
// schemas kept beside the checkout (../shared/junit). A checkout without
// them skips this test, with the reason, and CTest reports it as skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/report_tools.hpp"
#include "test_support/scratch_dir.hpp"

namespace {
namespace fs = std::filesystem;

TEST(JunitSchemas, EveryDocumentValidates) {
  if (!e2e::junit_schemas_present()) GTEST_SKIP() << e2e::kNoJunitSchemas;
  const test_support::ScratchDir dir("jux_junit_schemas_");
  // Every direct command fails, with output that XML cannot hold as it is.
  const std::string tool = (dir / "jux").string();
  e2e::write_file(tool,
                    "#!/bin/sh\n"
                    "printf ']]> <?xml ?> \\001\\033[31m red\\177 \\377\\376 bad <![CDATA[\\nsecond line\\n' >&2\n"
                    "exit 2\n",
                    true);
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    e2e::EnvChanges env;
  };
  const Case cases[] = {
      {"passing, output shown", e2e::golden_jux(), {"--show-output"}, {}},
      {"failing, odd output", e2e::golden_jux(), {}, {{"JUX_BINARY", tool}}},
      {"times reported", e2e::golden_jux(), {"--report-time"}, {}},
      {"time limits exceeded", e2e::golden_jux(), {"--ensure-time"}, {{"JUX_TEST_TIME_INTEGRATION", "0,0"}}},
      {"benchmarks only", e2e::golden_jux(), {"--bench"}, {}},
      {"everything filtered out", e2e::golden_jux(), {"no_such_test"}, {}},
      {"every outcome",
       e2e::synthetic_suite(),
       {"--show-output"},
       {{"SYNTH_PLAN", "print,printodd,xwrong,ignoremsg,unit"}}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--format", "junit", "--test-threads", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = e2e::run_unstable(c.program, args, c.env);
    EXPECT_EQ(e2e::junit_schema_problem(r.out), "") << c.what << "\n" << r.out << r.err;
  }

  // The file beside a console report, from a failing shard.
  const fs::path file = dir / "report.xml";
  const auto r = e2e::run_unstable(e2e::golden_jux(), {"--format", "terse", "--test-threads", "1"},
                                     {{"JUX_BINARY", tool},
                                      {"TEST_TOTAL_SHARDS", "4"},
                                      {"TEST_SHARD_INDEX", "1"},
                                      {"XML_OUTPUT_FILE", file.string()}});
  const std::string document = e2e::read_file(file);
  EXPECT_EQ(e2e::junit_schema_problem(document, e2e::kAllJunitSchemas), "") << document << r.err;
}

}  // namespace
