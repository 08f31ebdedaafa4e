#include "runner/report/junit_file_document.hpp"

#include <cstdio>

#include "runner/report/encode/cdata.hpp"
#include "runner/report/encode/seconds_text.hpp"
#include "runner/report/encode/xml_escape.hpp"
#include "runner/report/junit_case_names.hpp"

namespace runner {
namespace {
using Kind = TestOutcome::Kind;

// A message attribute is one line for a dashboard's list; longer lines are cut.
constexpr std::size_t kHeadlineBytes = 1000;

// One try of a test.
struct Try {
  Kind kind;
  const std::string& message;  // FailedWithMessage only
  const std::string& captured;
};

std::string attribute(std::string_view name, std::string_view value) {
  std::string out = " ";
  out += name;
  out += "=\"" + xml_escape(value) + "\"";
  return out;
}

std::string first_line(std::string_view text) {
  text = text.substr(0, text.find('\n'));
  if (text.size() <= kHeadlineBytes) return std::string(text);
  return std::string(text.substr(0, kHeadlineBytes)) + "\xE2\x80\xA6";  // U+2026, after a cut
}

std::optional<std::string> headline(const Try& t) {
  switch (t.kind) {
    case Kind::FailedWithMessage: return first_line(t.message);
    case Kind::TimeLimitExceeded: return std::string("time limit exceeded");
    default: return abort_report_headline(t.captured);
  }
}

// What a failed try shows: its own message, when it has one, then what the
// test printed, its abort report included.
std::string try_text(const Try& t) {
  if (t.kind != Kind::FailedWithMessage) return t.captured;
  return t.message + "\n" + t.captured;
}

void append_text_element(std::string& out, std::string_view element, std::string_view attributes,
                         std::string_view text) {
  out += '<';
  out += element;
  out += attributes;
  if (text.empty()) {
    out += "/>";
    return;
  }
  out += '>' + wrap_cdata(text) + "</";
  out += element;
  out += '>';
}

// A failure under the given element name: failure, flakyFailure or rerunFailure.
void append_failure(std::string& out, std::string_view element, const Try& t, std::string_view text) {
  std::string attributes;
  if (auto line = headline(t)) attributes = attribute("message", *line);
  attributes += attribute("type", t.kind == Kind::TimeLimitExceeded ? "timeout" : "assert");
  append_text_element(out, element, attributes, text);
}

std::vector<Try> tries_of(const JunitCase& test) {
  std::vector<Try> tries;
  for (const auto& earlier : test.outcome.earlier_tries) tries.push_back({earlier.kind, earlier.message, earlier.captured});
  tries.push_back({test.outcome.kind, test.outcome.message, test.captured});
  return tries;
}

// "---- golden_setup stdout (try 1 of 3) ----", as the console report heads it.
std::string block_header(std::string_view name, std::size_t try_number, std::size_t tries) {
  std::string header = "---- ";
  header += name;
  header += " stdout";
  if (tries > 1) header += " (try " + std::to_string(try_number) + " of " + std::to_string(tries) + ")";
  return header + " ----\n";
}

void append_block(std::string& out, std::string_view header, std::string_view text) {
  if (!out.empty()) out += '\n';
  out += header;
  out += text;
  if (!text.empty() && text.back() != '\n') out += '\n';
}

// The children of a testcase; what the strict form cannot hold there goes
// to the suite's output.
std::string testcase_children(const JunitCase& test, JunitForm form, bool show_output, std::string& suite_out) {
  const bool strict = form == JunitForm::Strict;
  std::string out;
  if (test.outcome.kind == Kind::Ignored) {
    const std::string reason = test.ignore_message.value_or("");
    if (strict) append_text_element(out, "skipped", "", reason);
    else append_text_element(out, "skipped", reason.empty() ? "" : attribute("message", reason), "");
    return out;
  }
  const std::vector<Try> tries = tries_of(test);
  if (test.outcome.failing()) {
    if (!strict) {
      append_failure(out, "failure", tries.front(), try_text(tries.front()));
      for (std::size_t i = 1; i < tries.size(); ++i) append_failure(out, "rerunFailure", tries[i], try_text(tries[i]));
      return out;
    }
    // One failure, as the strictest schema allows: the first try's, with
    // every try's text under its number.
    std::string text;
    if (tries.size() == 1) text = try_text(tries.front());
    for (std::size_t i = 0; tries.size() > 1 && i < tries.size(); ++i) {
      append_block(text, "---- try " + std::to_string(i + 1) + " of " + std::to_string(tries.size()) + " ----\n",
                   try_text(tries[i]));
    }
    append_failure(out, "failure", tries.front(), text);
    return out;
  }
  // Passed, perhaps on a later try.
  const bool shown = show_output && !test.captured.empty();
  for (std::size_t i = 0; i + 1 < tries.size(); ++i) {
    if (strict) append_block(suite_out, block_header(test.name, i + 1, tries.size()), try_text(tries[i]));
    else append_failure(out, "flakyFailure", tries[i], try_text(tries[i]));
  }
  if (!shown) return out;
  if (strict) append_block(suite_out, block_header(test.name, tries.size(), tries.size()), test.captured);
  else append_text_element(out, "system-out", "", test.captured);
  return out;
}

void append_testcase(std::string& out, const JunitSuite& suite, const JunitCase& test, bool show_output,
                     std::string& suite_out) {
  const CaseNames names = case_names(test.name, test.kind);
  // The program's name first, so that cases keep their class whichever shard ran them.
  std::string class_name = suite.program;
  if (!names.class_name.empty()) class_name += "." + std::string(names.class_name);
  const std::string attributes = attribute("classname", class_name) + attribute("name", names.test_name) +
                                 attribute("time", seconds_text(test.outcome.elapsed));
  out += "<testcase" + attributes;
  const std::string children = testcase_children(test, suite.form, show_output, suite_out);
  out += children.empty() ? "/>" : ">" + children + "</testcase>";
  out += '\n';
}

std::string property(std::string_view name, std::string_view value) {
  return "<property" + attribute("name", name) + attribute("value", value) + "/>";
}

}  // namespace

std::string junit_file_document(const JunitSuite& suite, std::span<const JunitCase> cases, const JunitTotals& totals) {
  const std::string shard = std::to_string(suite.shard.index + 1) + " of " + std::to_string(suite.shard.total);
  std::string name = suite.program;
  if (suite.shard.total > 1) name += " (shard " + shard + ")";

  // No `skipped` total: the skipped testcases count themselves, and a merger
  // would add the total up on the root element, where no schema allows one.
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n<testsuite";
  out += attribute("name", name) + attribute("package", suite.program) +
         attribute("id", std::to_string(suite.shard.index)) + attribute("hostname", suite.host) +
         attribute("timestamp", utc_timestamp(suite.started)) + attribute("tests", std::to_string(totals.tests)) +
         attribute("failures", std::to_string(totals.failed)) + attribute("errors", "0") +
         // At most three decimals, as the junit-10 schema allows a suite's time.
         attribute("time", seconds_text_fixed(totals.time, 3)) + ">\n";

  // Never empty: the junit-4 schema wants at least one property.
  out += "<properties>" + property("shard", shard);
  if (suite.shuffle_seed) out += property("shuffle_seed", std::to_string(*suite.shuffle_seed));
  if (suite.retries != 0) out += property("retries", std::to_string(suite.retries));
  out += "</properties>\n";

  std::string suite_out;
  for (const JunitCase& test : cases) append_testcase(out, suite, test, totals.show_output, suite_out);
  append_text_element(out, "system-out", "", suite_out);
  out += "<system-err/>\n</testsuite>\n</testsuites>\n";
  return out;
}

std::string utc_timestamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto second = floor<seconds>(when);
  const auto day = floor<days>(second);
  const year_month_day date{day};
  const hh_mm_ss time{second - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

std::optional<std::string> abort_report_headline(std::string_view captured) {
  constexpr std::string_view kStart = "thread '";
  for (std::size_t at = captured.find(kStart); at != std::string_view::npos; at = captured.find(kStart, at + 1)) {
    if (at != 0 && captured[at - 1] != '\n') continue;
    const std::size_t end = captured.find('\n', at);
    if (end == std::string_view::npos) break;
    const std::string_view line = captured.substr(at, end - at);
    if (line.find(") panicked at ") != std::string_view::npos && line.ends_with(':')) {
      return first_line(captured.substr(end + 1));
    }
  }
  return std::nullopt;
}

}  // namespace runner
