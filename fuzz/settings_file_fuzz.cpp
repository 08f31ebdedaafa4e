// The sandbox home's settings file: any tool path, in the slashed form the
// suite writes, gives a JSON document that holds that path.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "golden/slashed_path.hpp"
#include "tests/jux_suite.hpp"
#include "text/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(fuzz::bytes_of(data, size));
  if (bytes.find('\0') != std::string::npos) return 0;  // no path holds one
  const std::string slashed = golden::slashed(std::filesystem::path(bytes));
  FUZZ_CHECK(text::is_valid_utf8(slashed), slashed);
  FUZZ_CHECK(slashed.find('\\') == std::string::npos, slashed);

  const std::string document = jux::settings_text(slashed);
  const auto json = nlohmann::json::parse(document, nullptr, /*allow_exceptions=*/false);
  FUZZ_CHECK(!json.is_discarded(), document);
  FUZZ_CHECK(json.at("env").at("JUX") == slashed, document);
  FUZZ_CHECK(json.at("env").at("LIVE") == slashed + " live", document);
  FUZZ_CHECK(json.at("hooks").empty() && json.size() == 2 && json.at("env").size() == 2, document);
  return 0;
}
