#include "runner/report/encode/cdata.hpp"

#include "runner/report/encode/xml_escape.hpp"

namespace runner {

namespace {
constexpr std::string_view kOpen = "<![CDATA[";
constexpr std::string_view kClose = "]]>";
}  // namespace

// One pass that gives the same bytes as the replacements applied one after
// the other, except that only the empty sections this wrapping itself makes
// (between two line feeds) are dropped: output that holds "<![CDATA[" right
// before a line feed keeps its own text.
std::string wrap_cdata(std::string_view bytes) {
  const std::string text = xml_text(bytes);
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 16);
  out += kOpen;
  bool after_line_feed = false;
  std::size_t i = 0;
  while (i < text.size()) {
    // Copy the plain run up to the next character that may need care.
    std::size_t special = i;
    while (special < text.size() && text[special] != ']' && text[special] != '<' && text[special] != '\n') ++special;
    if (special > i) {
      out.append(text, i, special - i);
      after_line_feed = false;
      i = special;
      continue;
    }
    const std::string_view rest = std::string_view(text).substr(i);
    if (rest[0] == '\n') {
      if (after_line_feed) {
        out.resize(out.size() - kOpen.size());  // the empty section the last line feed opened
        out += "&#xA;<![CDATA[";
      } else {
        out += "]]>&#xA;<![CDATA[";
      }
      after_line_feed = true;
      i += 1;
      continue;
    }
    after_line_feed = false;
    if (rest.starts_with(kClose)) {
      out += "]]]]><![CDATA[>";
      i += kClose.size();
    } else if (rest.starts_with("<?")) {
      out += "<]]><![CDATA[?";
      i += 2;
    } else {
      out += rest[0];
      i += 1;
    }
  }
  out += kClose;
  return out;
}

}  // namespace runner
