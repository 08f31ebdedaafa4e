/*
 * Goes through the differing goldens after a run and asks on the terminal, one by one, whether the
 * actual output should replace each. review_after_run checks that review is switched on, that
 * there are items and that somebody can answer. For each item it shows what difference returns,
 * waits for a key in ask, and on acceptance writes through write_golden. Golden files are read
 * again at that moment, so what is shown is their present state and not that of the comparison.
 * The counts end up in one summary line.
 */
#include "golden/review.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "golden/golden_files.hpp"
#include "golden/golden_write.hpp"
#include "platform/console/console.hpp"
#include "platform/console/output.hpp"
#include "platform/files/file_io.hpp"
#include "text/debug_form.hpp"
#include "text/line_diff.hpp"
#include "text/utf8.hpp"

namespace golden {
namespace {

enum class Answer { Accept, Skip, Quit };

// One key and what it does. Upper and lower case have entries of their own because keys are
// compared exactly.
struct Choice {
  char32_t key;
  Answer answer;
  std::string_view word;  // echoed after the question
};

// Ctrl-C, Ctrl-D and the end of input quit as "q" does; any other key asks again.
constexpr Choice kChoices[] = {
    {U'a', Answer::Accept, "accept"}, {U'A', Answer::Accept, "accept"}, {U's', Answer::Skip, "skip"},
    {U'S', Answer::Skip, "skip"},     {U'q', Answer::Quit, "quit"},     {U'Q', Answer::Quit, "quit"},
    {3, Answer::Quit, "quit"},        {4, Answer::Quit, "quit"},
};

constexpr std::string_view kQuestion = "accept (a), skip (s) or quit (q)? ";

std::string plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Why a golden file that could not be read is not shown.
std::string unread(const platform::IoError& error) {
  if (error.kind() == platform::IoErrorKind::NotFound) return "missing";
  return past_limit(error) ? "too large" : "unreadable";
}

// What the golden exit-code file says, as the comparison read it.
std::string golden_exit_code_text(const std::filesystem::path& path) {
  // Read under a size limit; a file past it is reported as "too large" and not parsed.
  auto bytes = read_golden(path, exit_code_limit());
  if (!bytes) return unread(bytes.error());
  if (!text::is_valid_utf8(bytes.value())) return "not a number";
  auto code = parse_exit_code(bytes.value());
  return code ? std::to_string(code.value()) : "not a number";
}

// The difference as JUX_DIFF shows it: a line diff for output, both codes
// for an exit code. Nothing when the file now holds the actual value.
std::optional<std::string> difference(const ReviewItem& item) {
  if (item.exit_code) {
    if (auto bytes = read_golden(item.path, exit_code_limit()); bytes && bytes.value() == item.actual) return std::nullopt;
    std::string_view actual = item.actual;
    // Relies on item.actual ending in a line feed when it holds an exit code; an empty string here
    // would be undefined behaviour.
    actual.remove_suffix(1);  // the line feed
    return "exit code: golden " + golden_exit_code_text(item.path) + ", actual " + std::string(actual) + "\n";
  }
  // The limit depends on the size of the actual output, so a golden far beyond it is not loaded
  // just to be shown.
  auto bytes = read_golden(item.path, output_limit(item.actual.size()));
  const std::string golden = bytes ? std::move(bytes).value() : std::string();
  if (bytes && golden == item.actual) return std::nullopt;
  // An unreadable golden is compared as empty text under a line that gives the reason, so the diff
  // shows the whole actual output as added.
  std::string shown = bytes ? std::string() : "(the golden file is " + unread(bytes.error()) + ")\n";
  return shown + text::unified_diff(golden, item.actual, text::display_path(item.path), "actual");
}

platform::Status say(std::string_view text) { return platform::write_all(platform::Stream::Out, text); }

// The answer to the question; the end of input or a failed read quits.
Answer ask() {
  // Keys typed while the tests ran must not answer a question that nobody has seen yet. This
  // happens once per question, before the loop.
  platform::discard_typed_input();
  for (;;) {
    const std::optional<char32_t> key = platform::read_key();
    // `key` is tested before it is read, so at the end of input no choice matches and the check
    // below quits. An unlisted key also matches nothing, and the loop waits for the next one
    // without printing again.
    const auto choice = std::find_if(std::begin(kChoices), std::end(kChoices),
                                     [&](const Choice& c) { return key && c.key == *key; });
    if (choice != std::end(kChoices)) {
      (void)say(std::string(choice->word) + "\n");
      return choice->answer;
    }
    if (!key) {
      (void)say("quit\n");
      return Answer::Quit;
    }
  }
}

// Why nothing can be asked, or nothing.
std::optional<std::string> cannot_ask(const runner::RunEnd& run) {
  if (!run.human_report) return "only a pretty or terse report is reviewed";
  if (!platform::stdin_is_terminal()) return "standard input is not a terminal";
  if (!platform::stdout_is_terminal()) return "standard output is not a terminal";
  return std::nullopt;
}

}  // namespace

runner::RunEndNote review_after_run(const GoldenRun& run, const runner::RunEnd& end) {
  if (!run.settings().review) return {};
  const std::vector<ReviewItem> items = run.review_items();
  if (items.empty()) return {};
  // A review that was requested but cannot be held still leaves a line with the number of
  // differing files, so that it is not passed over in silence.
  if (auto why = cannot_ask(end)) {
    return {"review: " + *why + "; " + plural(items.size(), "differing golden file", "differing golden files") +
                " not reviewed, nothing written\n\n",
            false};
  }
  std::size_t accepted = 0, skipped = 0, not_reviewed = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ReviewItem& item = items[i];
    const std::optional<std::string> shown = difference(item);
    // The file already holds the actual value, for instance because an earlier item wrote the same
    // golden. It counts as neither accepted nor skipped.
    if (!shown) continue;
    const std::string head = std::string(i == 0 ? "" : "\n") + "review " + std::to_string(i + 1) + " of " + std::to_string(items.size()) + ": " +
                             item.golden_case + ", " + text::display_path(item.path) + "\n";
    // If the question cannot be printed, no key is awaited and the review ends as if "q" had been
    // pressed.
    const Answer answer = say(head + *shown + std::string(kQuestion)) ? ask() : Answer::Quit;
    if (answer == Answer::Quit) {
      // The current item counts as not reviewed too: quitting at the third of five, where i is 2,
      // leaves 3. Goldens accepted before that stay written.
      not_reviewed = items.size() - i;
      break;
    }
    if (answer == Answer::Accept) {
      if (auto written = write_golden(item.path, run.suite().golden_dir, item.actual); !written) {
        (void)say(write_failure_text(item.path, written.error()) + "\n");
        // A failed write is reported at once and counted as skipped, and the review goes on with
        // the next item.
        ++skipped;
        continue;
      }
      ++accepted;
    } else {
      ++skipped;
    }
  }
  std::string line = "review: " + std::to_string(accepted) + " accepted, " + std::to_string(skipped) + " skipped";
  if (not_reviewed != 0) line += ", " + std::to_string(not_reviewed) + " not reviewed";
  return {"\n" + line + "\n\n", false};
}

}  // namespace golden
