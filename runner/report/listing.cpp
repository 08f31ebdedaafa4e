#include "runner/report/listing.hpp"

#include <optional>
#include <string>

#include "runner/report/json_report.hpp"
#include "runner/report/listing_writer.hpp"
#include "runner/report/log_file.hpp"
#include "runner/report/report_writer.hpp"
#include "runner/execution/selection.hpp"

namespace runner {
namespace {

std::string_view kind_word(const TestEntry& entry) { return entry.benchmark ? "benchmark" : "test"; }

// "test <name>" per entry.
platform::Status log_line(LogFile* log, const TestEntry& entry) {
  if (log == nullptr) return {};
  std::string line(kind_word(entry));
  line += ' ';
  line += entry.name;
  line += '\n';
  return log->write(line);
}

std::string count_of(std::size_t n, std::string_view word) {
  std::string s = std::to_string(n);
  s += ' ';
  s += word;
  if (n != 1) s += 's';
  return s;
}

void count(ListingCounts& counts, const TestEntry& entry) {
  (entry.benchmark ? counts.benchmarks : counts.tests) += 1;
  if (entry.ignore) counts.ignored += 1;
}

platform::Status write_plain(const RunOptions& options, const std::vector<TestEntry>& selected, Terminal& out,
                             LogFile* log) {
  ListingCounts counts;
  for (const auto& entry : selected) {
    std::string line(entry.name);
    line += ": ";
    line += kind_word(entry);
    line += '\n';
    if (auto s = out.write(line); !s) return s;
    if (auto s = out.flush(); !s) return s;
    if (auto s = log_line(log, entry); !s) return s;
    count(counts, entry);
  }
  if (options.format == ReportFormat::Terse) return {};
  std::string tail = counts.tests + counts.benchmarks > 0 ? "\n" : "";
  tail += count_of(counts.tests, "test") + ", " + count_of(counts.benchmarks, "benchmark") + "\n";
  if (auto s = out.write(tail); !s) return s;
  return out.flush();
}

platform::Status write_json(const std::vector<TestEntry>& selected, Terminal& out, LogFile* log) {
  auto writer = make_json_writer(out);
  ListingCounts counts;
  if (auto s = writer->discovery_start(); !s) return s;
  for (const auto& entry : selected) {
    if (auto s = writer->test_discovered(entry, kind_word(entry)); !s) return s;
    if (auto s = log_line(log, entry); !s) return s;
    count(counts, entry);
  }
  return writer->discovery_finish(counts);
}

}  // namespace

platform::Status write_listing(const RunOptions& options, std::span<const TestEntry> table, Terminal& out) {
  std::optional<LogFile> log;
  if (options.log_file) {
    auto created = LogFile::create(*options.log_file);
    if (!created) return created.error();
    log.emplace(std::move(created).value());
  }
  LogFile* log_ptr = log ? &*log : nullptr;
  const auto selected = select_tests(options, table);
  return options.format == ReportFormat::Json ? write_json(selected, out, log_ptr)
                                              : write_plain(options, selected, out, log_ptr);
}

platform::Status list_tests(const RunOptions& options, std::span<const TestEntry> table) {
  // A listing is never coloured.
  auto terminal = make_plain_terminal();
  return write_listing(options, table, *terminal);
}

}  // namespace runner
