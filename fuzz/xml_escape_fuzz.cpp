// XML text, attribute escaping and CDATA wrapping: any bytes, escaped into
// an attribute and wrapped as an element's text, give a well-formed
// document whose attribute and text read back as the bytes' XML text.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "fuzz/xml_document.hpp"
#include "runner/report/encode/cdata.hpp"
#include "runner/report/encode/xml_escape.hpp"
#include "text/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytes_of(data, size);
  const std::string text = runner::xml_text(bytes);
  FUZZ_CHECK(text::is_valid_utf8(text), text);

  const std::string escaped = runner::xml_escape(bytes);
  const std::string wrapped = runner::wrap_cdata(bytes);
  FUZZ_CHECK(escaped.find_first_of("\n\r\t<\"") == std::string::npos, escaped);
  FUZZ_CHECK(wrapped.find('\n') == std::string::npos, wrapped);

  const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a v=\"" + escaped + "\">" + wrapped + "</a>";
  const auto doc = fuzz::parse_xml(document);
  FUZZ_CHECK(doc != nullptr, document);
  xmlNode* root = xmlDocGetRootElement(doc.get());
  FUZZ_CHECK(fuzz::attribute(root, "v") == text, document);
  FUZZ_CHECK(fuzz::content(root) == fuzz::parsed_line_ends(text), document);
  return 0;
}
