// Each line is built whole and written with a single write, as the event
// stream's are.
#include "runner/report/json_listing.hpp"

#include <string>

#include "runner/report/encode/json_escape.hpp"
#include "runner/report/encode/json_field.hpp"
#include "runner/report/json_line.hpp"

namespace runner {
namespace {

// Holds no state between calls; the counts of the closing line are handed in by the caller.
class JsonListing final : public ListingWriter {
 public:
  explicit JsonListing(Terminal& terminal) : terminal_(terminal) {}

  platform::Status discovery_start() override {
    return write_json_line(terminal_, "{ \"type\": \"suite\", \"event\": \"discovery\" }");
  }

  platform::Status test_discovered(const TestEntry& entry, std::string_view kind_word) override {
    // The first field is put together by hand, with its quotes, because it has no comma before it;
    // the fields after it each follow a comma.
    std::string line = "{ \"type\": \"";
    append_json_escaped(line, kind_word);
    line += "\", \"event\": \"discovered\"";
    append_json_string(line, "name", entry.name);
    line += ", \"ignore\": ";
    line += entry.ignore ? "true" : "false";
    // An entry without a message still gets the field, as an empty string, so the fields are the
    // same on each discovered line.
    append_json_string(line, "ignore_message", entry.ignore_message.value_or(""));
    append_json_string(line, "source_path", entry.source_path);
    append_json_number(line, "start_line", entry.start_line);
    append_json_number(line, "start_col", entry.start_col);
    append_json_number(line, "end_line", entry.end_line);
    append_json_number(line, "end_col", entry.end_col);
    return write_json_line(terminal_, line + " }");
  }

  platform::Status discovery_finish(const ListingCounts& counts) override {
    std::string line = "{ \"type\": \"suite\", \"event\": \"completed\"";
    append_json_number(line, "tests", counts.tests);
    append_json_number(line, "benchmarks", counts.benchmarks);
    // Ignored entries are already among the tests or benchmarks, so they are not added again: 3
    // tests and 1 benchmark, 2 of them ignored, give a total of 4.
    append_json_number(line, "total", counts.tests + counts.benchmarks);
    append_json_number(line, "ignored", counts.ignored);
    return write_json_line(terminal_, line + " }");
  }

 private:
  // Borrowed, so the terminal must outlive this writer.
  Terminal& terminal_;
};

}  // namespace

std::unique_ptr<ListingWriter> make_json_listing(Terminal& terminal) {
  return std::make_unique<JsonListing>(terminal);
}

}  // namespace runner
