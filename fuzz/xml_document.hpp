#pragma once
// XML documents read with libxml2, for the targets that check what the
// XML encoders write.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>

namespace fuzz {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// Nothing when the text is not a well-formed document. Errors are not
// printed (the check that fails names the document).
inline XmlDoc parse_xml(std::string_view text) {
  return XmlDoc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "fuzz.xml", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE));
}

inline std::string take(xmlChar* owned) {
  std::string out = owned ? reinterpret_cast<const char*>(owned) : "";
  xmlFree(owned);
  return out;
}

inline std::string attribute(xmlNode* node, const char* name) {
  return take(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
}

inline bool has_attribute(xmlNode* node, const char* name) {
  return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// The text of the element and everything in it, CDATA sections included.
inline std::string content(xmlNode* node) { return take(xmlNodeGetContent(node)); }

inline std::string_view name_of(xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// Wrapped text as an XML parser reads it back. A parser turns every carriage
// return in a CDATA section into a line feed; the line feed after it is a
// character reference outside the section, and stays.
inline std::string parsed_line_ends(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r') c = '\n';
  return out;
}

}  // namespace fuzz
