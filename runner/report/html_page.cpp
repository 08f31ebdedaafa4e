/*
 * Builds the page in one string, appended from top to bottom: head, header, table of tests,
 * failure sections, the suite's closing lines. The run is only read, and the functions share no
 * state but the string they append to. A test's position in run.tests, counted from 1, ties its
 * table row to its section: both loops make the ids test-N and failure-N from it, so they must
 * walk the same vector in the same order. Strings from the run are escaped on their way in, while
 * tags and class names are written as they are.
 */
#include "runner/report/html_page.hpp"

#include <string_view>

#include "runner/report/encode/html_escape.hpp"
#include "runner/report/encode/seconds_text.hpp"
#include "runner/report/html_comparison.hpp"
#include "runner/report/junit_file_document.hpp"
#include "runner/report/summary.hpp"

namespace runner {
namespace {

using Kind = TestOutcome::Kind;

constexpr std::string_view kStyle = R"css(
:root { font-family: system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; color: #1f2328; background: #fff; }
body { margin: 1.5rem auto; max-width: 110rem; padding: 0 1.5rem; line-height: 1.45; }
h1 { font-size: 1.6rem; margin: 0 0 .4rem; }
h2 { font-size: 1.25rem; margin: 2rem 0 .6rem; border-bottom: 1px solid #d0d7de; padding-bottom: .2rem; }
h3 { font-size: 1.1rem; margin: 1.6rem 0 .4rem; }
h4 { font-size: 1rem; margin: 1rem 0 .3rem; color: #57606a; }
h5 { font-size: .95rem; margin: .9rem 0 .3rem; }
code, pre, td.line, td.num, .values td { font-family: ui-monospace, "SFMono-Regular", Menlo, Consolas, monospace; font-size: .85rem; }
pre { background: #f6f8fa; border: 1px solid #d0d7de; border-radius: 6px; padding: .6rem .8rem; margin: .3rem 0;
      white-space: pre-wrap; overflow-wrap: anywhere; }
.result { display: inline-block; padding: .05rem .6rem; border-radius: 1rem; color: #fff; font-size: 1.1rem; vertical-align: middle; }
.result.ok { background: #1a7f37; }
.result.failed { background: #cf222e; }
.result.interrupted { background: #9a6700; }
.counts { font-size: 1.05rem; margin: .2rem 0; }
.ending { font-weight: 600; color: #9a6700; margin: .2rem 0; }
dl.facts { display: grid; grid-template-columns: max-content auto; gap: .1rem 1rem; margin: .6rem 0; }
dl.facts dt { color: #57606a; }
dl.facts dd { margin: 0; overflow-wrap: anywhere; }
table { border-collapse: collapse; }
table.tests { width: 100%; }
table.tests th, table.tests td { text-align: left; padding: .25rem .7rem; border-bottom: 1px solid #d8dee4; }
table.tests td.time { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
table.tests th.time { text-align: right; }
.outcome { font-weight: 600; }
tr.passed .outcome, .outcome.passed { color: #1a7f37; }
tr.failed .outcome, .outcome.failed { color: #cf222e; }
tr.ignored .outcome, .outcome.ignored { color: #9a6700; }
tr.flaky .outcome, .outcome.flaky { color: #bc4c00; }
tr.unfinished .outcome, .outcome.unfinished { color: #57606a; }
section.failure { border-left: 4px solid #cf222e; padding-left: 1rem; margin-top: 1.5rem; }
section.failure.flaky { border-left-color: #bc4c00; }
.note { color: #57606a; }
.left-out { color: #57606a; font-style: italic; }
.esc { background: #fff8c5; color: #7d4e00; border-radius: 3px; }
.comparison { margin: .6rem 0 1rem; }
.source { margin: .2rem 0; }
table.values th, table.values td { border: 1px solid #d0d7de; padding: .2rem .7rem; text-align: left; }
table.values td.ins { background: #dafbe1; }
table.side-by-side { width: 100%; table-layout: fixed; border: 1px solid #d0d7de; }
table.side-by-side col.num { width: 3.5rem; }
table.side-by-side th { background: #f6f8fa; text-align: left; padding: .25rem .5rem; border-bottom: 1px solid #d0d7de; }
table.side-by-side td { vertical-align: top; padding: 0 .5rem; }
td.num { color: #6e7781; text-align: right; user-select: none; width: 3.5rem; }
td.line { white-space: pre-wrap; overflow-wrap: anywhere; }
td.line.del { background: #ffebe9; }
td.line.ins { background: #e6ffec; }
td.line.empty { background: #f6f8fa; }
td.line del { background: #ff818266; text-decoration: none; }
td.line ins { background: #4ac26b66; text-decoration: none; }
tr.hunk td, tr.left-out td { background: #ddf4ff; color: #57606a; font-family: ui-monospace, Menlo, Consolas, monospace; font-size: .8rem; padding: .1rem .5rem; }
.no-newline { color: #6e7781; font-style: italic; font-family: system-ui, sans-serif; margin-left: .5rem; }
details { margin: .3rem 0; }
summary { cursor: pointer; color: #0969da; }
)css";

// Makes an escaped copy for use within a string expression; the larger texts go through
// append_html_text straight into the page instead.
std::string html(std::string_view text) { return html_text(text); }

// The row's class and the outcome as the table shows it.
struct Shown {
  // Views a string literal in each return of shown_outcome; a view of a string built there would
  // dangle once the function returns.
  std::string_view row;
  // Not escaped yet: it can hold labels and an ignore message, so whoever writes it to the page
  // has to pass it through html().
  std::string text;
};

// Joins the labels with commas, so "db" and "slow" give "db, slow". Without labels the result is
// empty, which shown_outcome tests to leave out the parentheses or the comma.
std::string labels_text(const HtmlTest& test) {
  std::string text;
  for (const std::string& label : test.labels) text += (text.empty() ? "" : ", ") + label;
  return text;
}

Shown shown_outcome(const HtmlTest& test, bool interrupted) {
  // This comes before the switch because an unfinished test still has the default kind, Passed,
  // and would otherwise be shown as passed.
  if (!test.finished) return {"unfinished", interrupted ? "not finished: the run was interrupted" : "not finished"};
  const std::string labels = labels_text(test);
  switch (test.kind) {
    case Kind::Passed: {
      // A pass that took more than one try is flaky, whatever its labels. With tries 2,
      // tries_allowed 3 and the label "db" the text is "flaky: passed on try 2 of 3, db".
      if (test.tries > 1) {
        return {"flaky", "flaky: passed on try " + std::to_string(test.tries) + " of " +
                             std::to_string(test.tries_allowed) + (labels.empty() ? "" : ", " + labels)};
      }
      return {"passed", labels.empty() ? "passed" : "passed (" + labels + ")"};
    }
    case Kind::Failed:
    case Kind::FailedWithMessage: {
      std::string text = "failed";
      // The count is of tries made. The failure message is left out of the table; append_try shows
      // it as a note under the try it belongs to.
      if (test.tries > 1) text += " on all " + std::to_string(test.tries) + " tries";
      return {"failed", text};
    }
    case Kind::TimeLimitExceeded: return {"failed", "failed (time limit exceeded)"};
    case Kind::Ignored: return {"ignored", test.ignore_message ? "ignored, " + *test.ignore_message : "ignored"};
  }
  // Reached for a kind that has no case above; it counts as failed here, as it does in
  // HtmlReport::test_finished.
  return {"failed", "failed"};
}

// Interruption is looked at before the failures, so a run cut short with none so far does not
// claim to be "ok".
std::string_view result_word(const HtmlRun& run) {
  if (run.interrupted) return "interrupted";
  return run.failed == 0 ? "ok" : "FAILED";
}

// Follows the same order as result_word, but a failure is in lower case here, because the style
// sheet's selector is .result.failed and class names are case-sensitive.
std::string_view result_class(const HtmlRun& run) {
  if (run.interrupted) return "interrupted";
  return run.failed == 0 ? "ok" : "failed";
}

std::string shard_text(const Shard& shard) {
  // The index counts from 0, the text from 1: index 0 of a total of 4 reads "1 of 4".
  return std::to_string(shard.index + 1) + " of " + std::to_string(shard.total);
}

void append_head(std::string& out, const HtmlRun& run) {
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  // Nothing but the inline style may load or run, whatever the page holds.
  out += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  out += html(run.suite);
  // A total of 1 is the whole suite, so neither the title nor the header mentions such a shard.
  if (run.shard && run.shard->total > 1) out += " (shard " + shard_text(*run.shard) + ")";
  out += ": ";
  out += result_word(run);
  out += "</title>\n<style>";
  out += kStyle;
  out += "</style>\n</head>\n";
}

// Escapes both name and value, so callers pass plain text. With `code` the value is set in a code
// element, as the suite's own facts are; the facts added by append_header go without.
void append_fact(std::string& out, std::string_view name, std::string_view value, bool code = false) {
  out += "<dt>" + html(name) + "</dt><dd>";
  out += code ? "<code>" + html(value) + "</code>" : html(value);
  out += "</dd>\n";
}

void append_header(std::string& out, const HtmlRun& run) {
  out += "<header>\n<h1>" + html(run.suite) + " <span class=\"result " + std::string(result_class(run)) + "\">";
  out += result_word(run);
  out += "</span></h1>\n<p class=\"counts\">";
  // The values are matched by position, and the four counts have the same type, so a swapped pair
  // would still compile and show wrong numbers.
  out += summary_counts({run.passed, run.failed, run.ignored, run.filtered_out, run.run_time});
  out += "</p>\n";
  if (!run.ending.empty()) out += "<p class=\"ending\">" + html(run.ending) + "</p>\n";
  out += "<dl class=\"facts\">\n";
  for (const RunFact& fact : run.facts) append_fact(out, fact.name, fact.value, true);
  append_fact(out, "started", utc_timestamp(run.started) + " UTC");
  if (run.shard && run.shard->total > 1) append_fact(out, "shard", shard_text(*run.shard));
  if (run.shuffle_seed) append_fact(out, "shuffle seed", std::to_string(*run.shuffle_seed));
  if (!run.captured) append_fact(out, "output", "not captured: it went to the console as the tests ran");
  out += "</dl>\n</header>\n";
}

// Asked by the table before it links to a section and by append_sections before it writes one, so
// that no link leads nowhere. A flaky test has a section too, since its earlier tries failed.
bool has_section(const HtmlTest& test) { return !test.failed_tries.empty(); }

void append_table(std::string& out, const HtmlRun& run) {
  out += "<h2>tests</h2>\n<table class=\"tests\">\n<thead><tr><th>test</th><th>outcome</th><th class=\"time\">time</th></tr>"
         "</thead>\n<tbody>\n";
  if (run.tests.empty()) out += "<tr><td colspan=\"3\">no test ran</td></tr>\n";
  for (std::size_t i = 0; i < run.tests.size(); ++i) {
    const HtmlTest& test = run.tests[i];
    const Shown shown = shown_outcome(test, run.interrupted);
    // The position serves as the id rather than the name, which may hold blanks or occur twice,
    // while an id must be unique and free of blanks.
    const std::string number = std::to_string(i + 1);
    out += "<tr class=\"" + std::string(shown.row) + "\" id=\"test-" + number + "\"><td>";
    if (has_section(test)) {
      out += "<a href=\"#failure-" + number + "\">" + html(test.name) + "</a>";
    } else {
      out += html(test.name);
    }
    out += "</td><td class=\"outcome\">" + html(shown.text) + "</td><td class=\"time\">";
    // The cell stays empty for an ignored or unfinished test, which has no measured time to show.
    // Otherwise three decimals, rounded: 512,600,000 ns is written as "0.513s".
    if (test.finished && test.kind != Kind::Ignored) out += seconds_text_fixed(test.time, 3) + "s";
    out += "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

// A text in a <pre>, with a line under it when only its start is kept. The
// line feed after the tag keeps a leading line feed of the text, which the
// parser would otherwise drop.
void append_kept(std::string& out, std::string_view pre_class, const KeptText& text) {
  out += "<pre class=\"" + std::string(pre_class) + "\">\n";
  append_html_text(out, text.head);
  out += "</pre>\n";
  if (!text.whole()) {
    // `size` is the length of the whole text and `head` the part kept: with 1000 bytes kept of
    // 1500 the line reads "500 more bytes not shown (1500 in all)".
    out += "<p class=\"left-out\">" + std::to_string(text.size - text.head.size()) + " more bytes not shown (" +
           std::to_string(text.size) + " in all)</p>\n";
  }
}

std::string bytes_text(std::size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

void append_try(std::string& out, const HtmlTry& tried, bool captured) {
  // A text of which no byte was kept still has a size, so it gets its block and the line that
  // counts what is left out. A try that printed nothing in a captured run gets neither block nor
  // note.
  if (!tried.output.head.empty() || tried.output.size != 0) {
    append_kept(out, "output", tried.output);
  } else if (!captured) {
    out += "<p class=\"note\">(output not captured)</p>\n";
  }
  if (tried.kind == Kind::FailedWithMessage) out += "<p class=\"note\">note: " + html(tried.message) + "</p>\n";
  if (tried.kind == Kind::TimeLimitExceeded) out += "<p class=\"note\">the time limit was exceeded</p>\n";
  for (const KeptComparison& comparison : tried.attachments.comparisons) append_html_comparison(out, comparison);
  for (const KeptOutput& output : tried.attachments.outputs) {
    // The size given here is that of the whole output, even if append_kept below shows just its
    // start.
    out += "<details>\n<summary>" + html(output.name) + " (" + bytes_text(output.text.size) + ")</summary>\n";
    append_kept(out, "captured", output.text);
    out += "</details>\n";
  }
}

void append_sections(std::string& out, const HtmlRun& run) {
  bool any = false;
  // A first pass over the tests, so that a run without failed tries gets no empty "failures"
  // heading.
  for (const HtmlTest& test : run.tests) any = any || has_section(test);
  if (!any) return;
  out += "<h2>failures</h2>\n";
  for (std::size_t i = 0; i < run.tests.size(); ++i) {
    const HtmlTest& test = run.tests[i];
    if (!has_section(test)) continue;
    const Shown shown = shown_outcome(test, run.interrupted);
    // Counts all tests, including those skipped above; numbering the sections alone would break
    // the links to and from the table.
    const std::string number = std::to_string(i + 1);
    out += "<section class=\"failure " + std::string(shown.row) + "\" id=\"failure-" + number + "\">\n";
    out += "<h3><a href=\"#test-" + number + "\">" + html(test.name) + "</a> <span class=\"outcome " +
           std::string(shown.row) + "\">" + html(shown.text) + "</span></h3>\n";
    for (std::size_t t = 0; t < test.failed_tries.size(); ++t) {
      // The position in failed_tries stands for the try's number, which holds as long as the
      // vector has each failed try from the first on. A test allowed a single try needs no such
      // heading.
      if (test.tries_allowed > 1) {
        out += "<h4>try " + std::to_string(t + 1) + " of " + std::to_string(test.tries_allowed) + ": failed</h4>\n";
      }
      append_try(out, test.failed_tries[t], run.captured);
    }
    out += "</section>\n";
  }
}

void append_after_summary(std::string& out, const HtmlRun& run) {
  if (run.after_summary.empty()) return;
  out += "<h2>after the summary</h2>\n";
  // The size passed is the text's own length, so nothing counts as left out and the suite's lines
  // appear in full.
  append_kept(out, "after-summary", {run.after_summary, run.after_summary.size()});
}

}  // namespace

// The result holds copies of all it shows, so the caller may change `run`, or release the lock
// that guards it, as soon as this returns.
std::string html_page(const HtmlRun& run) {
  std::string out;
  append_head(out, run);
  out += "<body>\n";
  append_header(out, run);
  out += "<main>\n";
  append_table(out, run);
  append_sections(out, run);
  append_after_summary(out, run);
  out += "</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace runner
