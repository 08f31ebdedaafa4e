/*
 * Lists the selected tests without running them. The log file is opened first, then each entry
 * goes to the listing writer, to the log and into the counts, which close the listing. The writer
 * is either the JSON one or the plain one defined here, and both see the same calls in the same
 * order. The first error ends the listing.
 */
#include "runner/report/listing.hpp"

#include <memory>
#include <optional>
#include <string>

#include "base/try.hpp"
#include "runner/execution/selection.hpp"
#include "runner/report/json_listing.hpp"
#include "runner/report/listing_writer.hpp"
#include "runner/report/log_file.hpp"
#include "runner/terminal/make_terminal.hpp"

namespace runner {
namespace {

std::string_view kind_word(const TestEntry& entry) { return entry.benchmark ? "benchmark" : "test"; }

// "test <name>" per entry.
platform::Status log_line(LogFile* log, const TestEntry& entry) {
  // A null log means that no log file was asked for, which counts as success.
  if (log == nullptr) return {};
  std::string line(kind_word(entry));
  line += ' ';
  line += entry.name;
  line += '\n';
  return log->write(line);
}

// Only exactly one takes the singular: "0 tests", "1 test", "2 tests".
std::string count_of(std::size_t n, std::string_view word) {
  std::string s = std::to_string(n);
  s += ' ';
  s += word;
  if (n != 1) s += 's';
  return s;
}

void count(ListingCounts& counts, const TestEntry& entry) {
  (entry.benchmark ? counts.benchmarks : counts.tests) += 1;
  // Counted on top of the kind, so an ignored test raises both tests and ignored.
  if (entry.ignore) counts.ignored += 1;
}

// "<name>: test" per entry, then the counts (not in the terse form).
class PlainListing final : public ListingWriter {
 public:
  PlainListing(Terminal& out, bool terse) : out_(out), terse_(terse) {}

  platform::Status discovery_start() override { return {}; }

  platform::Status test_discovered(const TestEntry& entry, std::string_view kind_word) override {
    std::string line(entry.name);
    line += ": ";
    line += kind_word;
    line += '\n';
    // Written and flushed per entry, so a reader sees each name without waiting for the end.
    JUX_TRY(out_.write(line));
    return out_.flush();
  }

  platform::Status discovery_finish(const ListingCounts& counts) override {
    if (terse_) return {};
    // The blank line parts the names from the counts, so it is dropped when there are no names: 2
    // tests and 1 benchmark give "\n2 tests, 1 benchmark\n", an empty listing "0 tests, 0
    // benchmarks\n".
    std::string tail = counts.tests + counts.benchmarks > 0 ? "\n" : "";
    tail += count_of(counts.tests, "test") + ", " + count_of(counts.benchmarks, "benchmark") + "\n";
    JUX_TRY(out_.write(tail));
    return out_.flush();
  }

 private:
  Terminal& out_;
  bool terse_;
};

// There is no JUnit form of a listing: that format, like the pretty one, gets the plain lines with
// counts.
std::unique_ptr<ListingWriter> make_listing_writer(const RunOptions& options, Terminal& out) {
  if (options.format == ReportFormat::Json) return make_json_listing(out);
  return std::make_unique<PlainListing>(out, options.format == ReportFormat::Terse);
}

}  // namespace

platform::Status write_listing(const RunOptions& options, std::span<const TestEntry> table, Terminal& out) {
  // Opened before any output, so a log file that cannot be created fails the call with nothing
  // listed.
  auto log = open_log_file(options);
  if (!log) return log.error();
  // Points into `log`, which must stay alive and unmoved until the loop is done. It is null when
  // the option is not set.
  LogFile* log_file = log.value() ? &*log.value() : nullptr;
  const auto writer = make_listing_writer(options, out);
  ListingCounts counts;
  JUX_TRY(writer->discovery_start());
  for (const auto& entry : select_tests(options, table)) {
    JUX_TRY(writer->test_discovered(entry, kind_word(entry)));
    JUX_TRY(log_line(log_file, entry));
    count(counts, entry);
  }
  return writer->discovery_finish(counts);
}

platform::Status list_tests(const RunOptions& options, std::span<const TestEntry> table) {
  // A listing is never coloured.
  auto terminal = make_plain_terminal();
  return write_listing(options, table, *terminal);
}

}  // namespace runner
