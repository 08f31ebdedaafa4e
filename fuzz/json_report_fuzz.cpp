// The JSON report: every line a run writes parses as a JSON object, and
// each holds the test's name, outcome, time, output and message as given
// (ill-formed UTF-8 as U+FFFD).
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "fuzz/report_run.hpp"
#include "runner/report/json_report.hpp"
#include "text/utf8.hpp"

namespace {

// The seconds the report means: whole seconds plus the nanoseconds over 10^9.
double seconds_of(std::chrono::nanoseconds d) {
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
  return static_cast<double>(whole.count()) + static_cast<double>((d - whole).count()) / 1e9;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Kind = runner::TestOutcome::Kind;
  const auto run = fuzz::reported_run(fuzz::bytes_of(data, size), runner::make_json_writer);

  std::vector<nlohmann::json> lines;
  std::istringstream in(run.printed);
  for (std::string line; std::getline(in, line);) {
    // With exceptions off, a line that doesn't parse comes back as a discarded value, which is not
    // an object, so the next check reports it instead of an exception escaping the target.
    auto json = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    FUZZ_CHECK(json.is_object(), line);
    lines.push_back(std::move(json));
  }
  // One opening line, two lines per test and one summary: three tests give 8 lines. This must hold
  // before anything below indexes `lines` or takes its front and back.
  FUZZ_CHECK(lines.size() == 2 * run.tests.size() + 2, run.printed);
  FUZZ_CHECK(lines.front().at("event") == "started" && lines.front().at("test_count") == run.tests.size(),
             run.printed);
  std::size_t at = 1;
  std::size_t failed = 0;
  for (const auto& t : run.tests) {
    const auto& started = lines[at++];
    const auto& result = lines[at++];
    const std::string name = text::decode_lossy(t.name);
    FUZZ_CHECK(started.at("event") == "started" && started.at("name") == name, run.printed);
    FUZZ_CHECK(result.at("name") == name, run.printed);
    const char* event = t.outcome.kind == Kind::Passed ? "ok" : t.outcome.kind == Kind::Ignored ? "ignored" : "failed";
    FUZZ_CHECK(result.at("event") == event, run.printed);
    // Counted from the outcomes that were fed in, so the summary is compared with a number the
    // writer had no part in.
    failed += t.outcome.failing();
    FUZZ_CHECK(result.contains("exec_time") == t.exec_time.has_value(), run.printed);
    if (t.exec_time) FUZZ_CHECK(result.at("exec_time").get<double>() == seconds_of(*t.exec_time), run.printed);
    // Captured output of an ignored or failed test is shown whatever the flag says; only a passed
    // test depends on `show_output`.
    const bool shows_output = !t.captured.empty() && (t.outcome.kind != Kind::Passed || run.show_output);
    FUZZ_CHECK(result.contains("stdout") == shows_output, run.printed);
    if (shows_output) FUZZ_CHECK(result.at("stdout") == text::decode_lossy(t.captured), run.printed);
    // `make_run` fills the outcome's message and the ignore message from the same piece, so one
    // comparison serves both cases.
    if (t.outcome.kind == Kind::FailedWithMessage || (t.outcome.kind == Kind::Ignored && t.entry.ignore_message))
      FUZZ_CHECK(result.at("message") == text::decode_lossy(t.outcome.message), run.printed);
  }
  const auto& summary = lines.back();
  FUZZ_CHECK(summary.at("event") == (failed == 0 ? "ok" : "failed") && summary.at("failed") == failed, run.printed);
  // `report` sets the run time to 1,500,000,000 ns, and 1.5 is exact in a double.
  FUZZ_CHECK(summary.at("exec_time").get<double>() == 1.5, run.printed);
  return 0;
}
