/*
 * Lists the selected tests instead of running them, as plain lines or through the JSON writer, and
 * copies each entry to a log file when one is asked for. The log is opened first, then the tests
 * are selected, written one by one and counted, and the log is closed last. Any failed step ends
 * the listing with its error.
 */
#include "runner/listing.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "runner/json_report.hpp"
#include "runner/listing_writer.hpp"
#include "runner/report_writer.hpp"
#include "runner/selection.hpp"

namespace runner {
namespace {

// The log file of a listing: "test <name>" per entry.
class ListingLog {
 public:
  static platform::Result<std::unique_ptr<ListingLog>> create(const std::filesystem::path& path) {
    // The C file calls need not set errno when they fail, so it is cleared first. A non-zero value
    // in failure() then comes from this call and not an earlier one; zero becomes the kind Other.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return failure();
    return std::unique_ptr<ListingLog>(new ListingLog(file));
  }
  ~ListingLog() {
    if (file_ != nullptr) std::fclose(file_);
  }
  ListingLog(const ListingLog&) = delete;
  ListingLog& operator=(const ListingLog&) = delete;

  platform::Status write_line(std::string_view kind_word, std::string_view name) {
    std::string line(kind_word);
    line += ' ';
    line += name;
    line += '\n';
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) return failure();
    return {};
  }

  // Buffered lines may only fail to reach the file here.
  platform::Status close() {
    // Cleared before fclose, because the stream is gone even when closing fails and the destructor
    // must not close it again.
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) return failure();
    return {};
  }

 private:
  explicit ListingLog(std::FILE* file) : file_(file) {}
  static platform::IoError failure() {
    return errno != 0 ? platform::IoError::last_os_error() : platform::IoError::from_kind(platform::IoErrorKind::Other);
  }
  std::FILE* file_;
};

std::string_view kind_word(const TestEntry& entry) { return entry.benchmark ? "benchmark" : "test"; }

// Adds an "s" for every count but one: "0 tests", "1 test", "2 tests".
std::string count_of(std::size_t n, std::string_view word) {
  std::string s = std::to_string(n);
  s += ' ';
  s += word;
  if (n != 1) s += 's';
  return s;
}

platform::Status write_plain(const RunOptions& options, const std::vector<TestEntry>& selected, Terminal& out,
                             ListingLog* log) {
  ListingCounts counts;
  for (const auto& entry : selected) {
    const std::string_view word = kind_word(entry);
    std::string line(entry.name);
    line += ": ";
    line += word;
    line += '\n';
    if (auto s = out.write(line); !s) return s;
    // Flushed per entry, before the log line, so a listing that stops on an error has already
    // handed over its earlier lines.
    if (auto s = out.flush(); !s) return s;
    if (log != nullptr)
      if (auto s = log->write_line(word, entry.name); !s) return s;
    (entry.benchmark ? counts.benchmarks : counts.tests) += 1;
  }
  // The terse format ends after the entries, without the totals.
  if (options.format == ReportFormat::Terse) return {};
  // The blank line separates entries from totals, so an empty listing has none. Two tests and one
  // benchmark end in "\n2 tests, 1 benchmark\n".
  std::string tail = counts.tests + counts.benchmarks > 0 ? "\n" : "";
  tail += count_of(counts.tests, "test") + ", " + count_of(counts.benchmarks, "benchmark") + "\n";
  if (auto s = out.write(tail); !s) return s;
  return out.flush();
}

platform::Status write_json(const std::vector<TestEntry>& selected, Terminal& out, ListingLog* log) {
  auto writer = make_json_writer(out);
  // A null writer means that JSON is not available, which is reported as an error before any entry
  // is written.
  if (!writer) return platform::IoError::from_kind(platform::IoErrorKind::Unsupported);
  ListingCounts counts;
  if (auto s = writer->discovery_start(); !s) return s;
  for (const auto& entry : selected) {
    const std::string_view word = kind_word(entry);
    if (auto s = writer->test_discovered(entry, word); !s) return s;
    if (log != nullptr)
      if (auto s = log->write_line(word, entry.name); !s) return s;
    (entry.benchmark ? counts.benchmarks : counts.tests) += 1;
    // Ignored entries are counted here in addition to their kind, so the three counts can add up
    // to more than the number of entries.
    if (entry.ignore) counts.ignored += 1;
  }
  return writer->discovery_finish(counts);
}

}  // namespace

platform::Status write_listing(const RunOptions& options, std::span<const TestEntry> table, Terminal& out) {
  std::unique_ptr<ListingLog> log;
  if (options.log_file) {
    auto created = ListingLog::create(*options.log_file);
    if (!created) return created.error();
    log = std::move(created.value());
  }
  const auto selected = select_tests(options, table);
  auto written = options.format == ReportFormat::Json ? write_json(selected, out, log.get())
                                                      : write_plain(options, selected, out, log.get());
  // After a failed write that error is the one returned, and the log's destructor closes the file.
  if (!written) return written;
  if (log) return log->close();
  return {};
}

platform::Status list_tests(const RunOptions& options, std::span<const TestEntry> table) {
  auto terminal = make_terminal();
  return write_listing(options, table, *terminal);
}

}  // namespace runner
