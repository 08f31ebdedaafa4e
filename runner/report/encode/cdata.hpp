#pragma once
// Captured output as character data of the JUnit document.

#include <string>
#include <string_view>

namespace runner {

// Wraps the bytes in CDATA sections: the text of xml_text (lossy UTF-8,
// forbidden characters as U+FFFD), then "]]>" becomes "]]]]><![CDATA[>",
// "<?" becomes "<]]><![CDATA[?", each line feed "]]>&#xA;<![CDATA[" (the
// empty section between two line feeds is left out), all enclosed in
// "<![CDATA[" and "]]>". The result holds no line feed.
std::string wrap_cdata(std::string_view bytes);

}  // namespace runner
