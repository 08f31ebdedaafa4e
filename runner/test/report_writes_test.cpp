// How many writes a report line costs on its way to standard output: a line
// known whole goes out in one write; in a serial pretty run the name part
// goes out before the test runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/terminal/description_terminal.hpp"
#include "runner/report/feed_report.hpp"
#include "runner/report/make_report_writer.hpp"

namespace runner {
namespace {
using Kind = TestOutcome::Kind;

struct Case {
  const char* what;
  ReportFormat format;
  bool colour;
  bool one_at_a_time;
  std::vector<std::string> writes;  // after the "running" line
};

TEST(ReportWrites, EachLineGoesOutInAsFewWritesAsItsMeaningAllows) {
  const Case cases[] = {
      {"pretty, parallel", ReportFormat::Pretty, false, false, {"test a ... ok\n", "test b ... FAILED\n"}},
      {"pretty, parallel, colour",
       ReportFormat::Pretty,
       true,
       false,
       {"test a ... \x1b[32mok\x1b[0m\n", "test b ... \x1b[31mFAILED\x1b[0m\n"}},
      {"pretty, serial", ReportFormat::Pretty, false, true, {"test a ... ", "ok\n", "test b ... ", "FAILED\n"}},
      {"pretty, serial, colour",
       ReportFormat::Pretty,
       true,
       true,
       {"test a ... ", "\x1b[32mok\x1b[0m\n", "test b ... ", "\x1b[31mFAILED\x1b[0m\n"}},
      {"terse", ReportFormat::Terse, false, false, {".", " 1/2\n", "b --- FAILED\n"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> writes;
    DescriptionTerminal terminal(mintty_description(), [&](std::string_view bytes) {
      writes.emplace_back(bytes);
      return platform::Status{};
    });
    RunOptions options;
    options.format = c.format;
    auto writer = make_report_writer(options, {.colour = c.colour, .one_at_a_time = c.one_at_a_time}, terminal);
    RunTally tally;
    auto feed = [&](RunEvent event) { ASSERT_TRUE(feed_report(event, *writer, tally)); };
    TestEntry a, b;
    a.name = "a";
    b.name = "b";
    feed(RunStart{2, std::nullopt});
    writes.clear();
    feed(TestStarted{a});
    feed(TestFinished{{0, a, {Kind::Passed, {}}, std::nullopt, {}}});
    feed(TestStarted{b});
    feed(TestFinished{{1, b, {Kind::Failed, {}}, std::nullopt, {}}});
    EXPECT_EQ(writes, c.writes) << c.what;
  }
}

}  // namespace
}  // namespace runner
