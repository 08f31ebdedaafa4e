/*
 * Makes bytes fit for XML in two layers: xml_text decodes them and replaces forbidden characters,
 * and xml_escape then turns markup and white space controls into references.
 */
#include "runner/report/encode/xml_escape.hpp"

#include "text/utf8.hpp"

namespace runner {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool forbidden_control(unsigned char byte) { return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r'; }

// U+FFFE and U+FFFF, given that `text` is well-formed UTF-8.
bool forbidden_noncharacter(std::string_view text, std::size_t i) {
  // Near the end of the text compare sees fewer than three bytes and finds no match.
  return text.compare(i, 3, "\xEF\xBF\xBE") == 0 || text.compare(i, 3, "\xEF\xBF\xBF") == 0;
}
}  // namespace

std::string xml_text(std::string_view bytes) {
  std::string text = text::decode_lossy(bytes);
  std::string out;
  out.reserve(text.size());
  std::size_t plain_from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (forbidden_control(byte)) {
      length = 1;
    } else if (byte == 0xEF && forbidden_noncharacter(text, i)) {
      length = 3;
    } else {
      continue;
    }
    out.append(text, plain_from, i - plain_from);
    out += kReplacement;
    // The loop adds the last step itself: a three-byte character at index 5 moves i to 7 and the
    // next run to 8.
    i += length - 1;
    plain_from = i + 1;
  }
  // A replacement leaves `plain_from` at 1 or more, so zero means that nothing was replaced and
  // the decoded text can be returned as it is.
  if (plain_from == 0) return text;
  out.append(text, plain_from, text.size() - plain_from);
  return out;
}

std::string xml_escape(std::string_view bytes) {
  const std::string text = xml_text(bytes);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#x9;"; break;
      case '\n': out += "&#xA;"; break;
      case '\r': out += "&#xD;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace runner
