// JSON string escaping and fields: UTF-8 text, escaped and quoted, parses as
// a JSON string that holds it (other bytes from 0x80 up are copied as they
// are), and a line of fields with any bytes as values parses as an object
// with those members (ill-formed UTF-8 as U+FFFD).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "runner/report/encode/json_escape.hpp"
#include "runner/report/encode/json_field.hpp"
#include "text/utf8.hpp"

namespace {

nlohmann::json parsed(const std::string& document) {
  auto json = nlohmann::json::parse(document, nullptr, /*allow_exceptions=*/false);
  FUZZ_CHECK(!json.is_discarded(), document);
  return json;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytes_of(data, size);
  const std::string quoted = "\"" + runner::json_escape(bytes) + "\"";
  if (text::is_valid_utf8(bytes)) FUZZ_CHECK(parsed(quoted) == bytes, quoted);
  FUZZ_CHECK(quoted.find('\n') == std::string::npos, quoted);  // one event, one line

  // Appending builds the same text as escaping.
  std::string appended = "\"";
  runner::append_json_escaped(appended, bytes);
  FUZZ_CHECK(appended + "\"" == quoted, appended);

  // Keys are the writers' own names; values are any bytes.
  std::string line = "{ \"type\": \"test\"";
  runner::append_json_string(line, "stdout", bytes);
  runner::append_json_number(line, "size", size);
  line += " }";
  const auto object = parsed(line);
  FUZZ_CHECK(object.size() == 3 && object.at("type") == "test", line);
  FUZZ_CHECK(object.at("stdout") == text::decode_lossy(bytes), line);
  FUZZ_CHECK(object.at("size") == size, line);
  return 0;
}
