#pragma once
// The JSON discovery listing of --list --format json, one line per entry.

#include <memory>

#include "runner/report/listing_writer.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {
std::unique_ptr<ListingWriter> make_json_listing(Terminal& terminal);
}  // namespace runner
