// The HTML page's text escape: any bytes become valid UTF-8 that holds no
// markup but its escape spans, no reference but the five it writes and no
// character that HTML forbids in a document; and reading it back (the
// references, and each span's escape) gives the bytes again.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "runner/report/encode/html_escape.hpp"
#include "text/utf8.hpp"

namespace {

constexpr std::string_view kOpen = "<span class=\"esc\">";
constexpr std::string_view kClose = "</span>";

bool forbidden(char32_t c) {
  if (c == '\t' || c == '\n') return false;
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The bytes that one span's escapes stand for: "\0", "\r", "\u{x}" or a run of "\xNN".
std::string unescape(std::string_view escape) {
  std::string out;
  while (!escape.empty()) {
    FUZZ_CHECK(escape.size() >= 2 && escape[0] == '\\', escape);
    if (escape[1] == '0') {
      out += '\0';
      escape.remove_prefix(2);
    } else if (escape[1] == 'r') {
      out += '\r';
      escape.remove_prefix(2);
    } else if (escape[1] == 'x') {
      FUZZ_CHECK(escape.size() >= 4, escape);
      out += static_cast<char>(std::stoi(std::string(escape.substr(2, 2)), nullptr, 16));
      escape.remove_prefix(4);
    } else {
      const std::size_t end = escape.find('}');
      FUZZ_CHECK(escape.substr(1, 2) == "u{" && end != std::string_view::npos, escape);
      const auto c = static_cast<char32_t>(std::stoul(std::string(escape.substr(3, end - 3)), nullptr, 16));
      FUZZ_CHECK(forbidden(c) || c == '\r', escape);
      text::append_utf8(out, c);
      escape.remove_prefix(end + 1);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytes_of(data, size);
  const std::string html = runner::html_text(bytes);
  FUZZ_CHECK(text::is_valid_utf8(html), html);

  std::string back;
  std::string_view rest = html;
  while (!rest.empty()) {
    if (rest.starts_with(kOpen)) {
      const std::size_t end = rest.find(kClose);
      FUZZ_CHECK(end != std::string_view::npos, html);
      back += unescape(rest.substr(kOpen.size(), end - kOpen.size()));
      rest.remove_prefix(end + kClose.size());
      continue;
    }
    if (rest.front() == '&') {
      bool known = false;
      for (auto [reference, c] : {std::pair{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}}) {
        if (rest.starts_with(reference)) {
          back += c;
          rest.remove_prefix(std::string_view(reference).size());
          known = true;
          break;
        }
      }
      FUZZ_CHECK(known, html);
      continue;
    }
    const text::Utf8Step step = text::decode_step(rest);
    FUZZ_CHECK(step.valid && !forbidden(step.code_point), html);
    FUZZ_CHECK(step.code_point != '<' && step.code_point != '>' && step.code_point != '"' && step.code_point != '\'',
               html);
    back.append(rest.substr(0, step.length));
    rest.remove_prefix(step.length);
  }
  FUZZ_CHECK(back == bytes, html);
  return 0;
}
