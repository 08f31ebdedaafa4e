#include "runner/cdata.hpp"

#include "runner/xml_escape.hpp"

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
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      if (after_line_feed) {
        out.resize(out.size() - kOpen.size());  // the section the last line feed opened
        out += "&#xA;<![CDATA[";
      } else {
        out += "]]>&#xA;<![CDATA[";
      }
      after_line_feed = true;
      continue;
    }
    after_line_feed = false;
    if (c == ']' && text.compare(i, 3, kClose) == 0) {
      out += "]]]]><![CDATA[>";
      i += 2;
    } else if (c == '<' && i + 1 < text.size() && text[i + 1] == '?') {
      out += "<]]><![CDATA[?";
      i += 1;
    } else {
      out += c;
    }
  }
  out += kClose;
  return out;
}

}  // namespace runner
