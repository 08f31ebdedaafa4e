// Every kind of JUnit document the suites write validates against both
// schemas kept beside the checkout (../shared/junit). A checkout without
// them skips this test, with the reason, and CTest reports it as skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/report_tools.hpp"
#include "test_support/scratch_dir.hpp"

namespace {
namespace fs = std::filesystem;

TEST(JunitSchemas, EveryDocumentValidates) {
  if (!check::junit_schemas_present()) GTEST_SKIP() << check::kNoJunitSchemas;
  const test_support::ScratchDir dir("jux_junit_schemas_");
  // Every direct command fails, with output that XML cannot hold as it is.
  const std::string tool = (dir / "jux").string();
  check::write_file(tool,
                    "#!/bin/sh\n"
                    "printf ']]> <?xml ?> \\001\\033[31m red\\177 \\377\\376 bad <![CDATA[\\nsecond line\\n' >&2\n"
                    "exit 2\n",
                    true);
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    check::EnvChanges env;
  };
  const Case cases[] = {
      {"passing, output shown", check::golden_jux(), {"--show-output"}, {}},
      {"failing, odd output", check::golden_jux(), {}, {{"JUX_BINARY", tool}}},
      {"times reported", check::golden_jux(), {"--report-time"}, {}},
      {"time limits exceeded", check::golden_jux(), {"--ensure-time"}, {{"JUX_TEST_TIME_INTEGRATION", "0,0"}}},
      {"benchmarks only", check::golden_jux(), {"--bench"}, {}},
      {"everything filtered out", check::golden_jux(), {"no_such_test"}, {}},
      {"every outcome",
       check::synthetic_suite(),
       {"--show-output"},
       {{"SYNTH_PLAN", "print,printodd,xwrong,ignoremsg,unit"}}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--format", "junit", "--test-threads", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = check::run_unstable(c.program, args, c.env);
    EXPECT_EQ(check::junit_schema_problem(r.out), "") << c.what << "\n" << r.out << r.err;
  }

  // The file beside a console report, from a failing shard.
  const fs::path file = dir / "report.xml";
  const auto r = check::run_unstable(check::golden_jux(), {"--format", "terse", "--test-threads", "1"},
                                     {{"JUX_BINARY", tool},
                                      {"TEST_TOTAL_SHARDS", "4"},
                                      {"TEST_SHARD_INDEX", "1"},
                                      {"XML_OUTPUT_FILE", file.string()}});
  const std::string document = check::read_file(file);
  EXPECT_EQ(check::junit_schema_problem(document), "") << document << r.err;
}

}  // namespace
