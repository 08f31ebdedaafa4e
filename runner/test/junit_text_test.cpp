// The JUnit document's text forms: wrapped captured output and escaped
// attribute values.
#include <gtest/gtest.h>

#include <random>

#include "runner/report/encode/cdata.hpp"
#include "runner/report/encode/xml_escape.hpp"

namespace {
using runner::wrap_cdata;
using runner::xml_escape;

TEST(JunitCdata, Table) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "<![CDATA[]]>"},
      {"plain", "<![CDATA[plain]]>"},
      {"a\nb", "<![CDATA[a]]>&#xA;<![CDATA[b]]>"},
      {"a\n", "<![CDATA[a]]>&#xA;<![CDATA[]]>"},
      {"\na", "<![CDATA[]]>&#xA;<![CDATA[a]]>"},
      {"a\n\n\nb", "<![CDATA[a]]>&#xA;&#xA;&#xA;<![CDATA[b]]>"},
      {"x]]>y", "<![CDATA[x]]]]><![CDATA[>y]]>"},
      {"]]]>", "<![CDATA[]]]]]><![CDATA[>]]>"},
      {"<?xml?>", "<![CDATA[<]]><![CDATA[?xml?>]]>"},
      {"]]>\n<?", "<![CDATA[]]]]><![CDATA[>]]>&#xA;<![CDATA[<]]><![CDATA[?]]>"},
      {"tab\tcr\r", "<![CDATA[tab\tcr\r]]>"},
      // Characters XML 1.0 cannot hold, and ill-formed UTF-8, become U+FFFD.
      {std::string_view("a\x00\x01\x1b[0m\x7f", 8), "<![CDATA[a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD[0m\x7f]]>"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", "<![CDATA[\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD]]>"},
      {"bad \xC3( \xFF end", "<![CDATA[bad \xEF\xBF\xBD( \xEF\xBF\xBD end]]>"},
      // Output that itself holds "<![CDATA[" before a line feed keeps it.
      {"<![CDATA[\nx", "<![CDATA[<![CDATA[]]>&#xA;<![CDATA[x]]>"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(wrap_cdata(in), out) << in;
}

// The replacements one after the other, as the document format defines them.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size()) {
    out.append(text, at, hit - at);
    out += to;
  }
  out.append(text, at);
  return out;
}

std::string wrap_stepwise(std::string text) {
  text = replace_all(text, "]]>", "]]]]><![CDATA[>");
  text = replace_all(text, "<?", "<]]><![CDATA[?");
  text = replace_all(text, "\n", "]]>&#xA;<![CDATA[");
  text = replace_all(text, "<![CDATA[]]>", "");
  return "<![CDATA[" + text + "]]>";
}

// What an XML reader gets back from the wrapped text.
std::string unwrap(std::string_view wrapped) {
  std::string text;
  while (!wrapped.empty()) {
    if (wrapped.starts_with("&#xA;")) {
      text += '\n';
      wrapped.remove_prefix(5);
      continue;
    }
    EXPECT_TRUE(wrapped.starts_with("<![CDATA[")) << wrapped;
    wrapped.remove_prefix(9);
    const auto end = wrapped.find("]]>");
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "unclosed section";
      break;
    }
    text += wrapped.substr(0, end);
    wrapped.remove_prefix(end + 3);
  }
  return text;
}

// Random texts over the characters that matter: the wrapping gives what the
// stepwise replacements give (unless the text holds "<![CDATA[" before a line
// feed, which those would garble), reads back as the text, and has no line feed.
TEST(JunitCdata, AgreesWithTheStepwiseReplacementsAndReadsBack) {
  std::mt19937 random(42);
  const std::string_view alphabet = "]]>><<??\n\n![CDATAx";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const auto length = random() % 14;
    for (unsigned k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    const std::string wrapped = wrap_cdata(text);
    if (text.find("<![CDATA[\n") == std::string::npos) {
      EXPECT_EQ(wrapped, wrap_stepwise(text)) << text;
    }
    EXPECT_EQ(unwrap(wrapped), text) << text;
    EXPECT_EQ(wrapped.find('\n'), std::string::npos);
  }
}

TEST(JunitXmlEscape, Table) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"parse_nested", "parse_nested"},
      {"integration", "integration"},
      {"a<b>&\"c\"'d'", "a&lt;b&gt;&amp;&quot;c&quot;'d'"},
      {"line one\nline two\r\tend", "line one&#xA;line two&#xD;&#x9;end"},
      {std::string_view("nul\x00\x1b", 5), "nul\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"bad\xFF caf\xC3\xA9", "bad\xEF\xBF\xBD caf\xC3\xA9"},
      {"\xEF\xBF\xBF", "\xEF\xBF\xBD"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(xml_escape(in), out) << in;
}

}  // namespace
