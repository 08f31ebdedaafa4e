#pragma once
// Text made safe for the JUnit document.

#include <string>
#include <string_view>

namespace runner {

// The bytes as text that XML 1.0 can hold: decoded as UTF-8 with each
// ill-formed subpart replaced by U+FFFD, then every character XML forbids
// (C0 controls other than tab, line feed and carriage return; U+FFFE and
// U+FFFF) replaced by U+FFFD as well.
std::string xml_text(std::string_view bytes);

// An attribute value (test name, class name, failure message): xml_text with
// `&`, `<`, `>` and `"` escaped, and tab, line feed and carriage return as
// character references, so the value survives attribute normalisation and
// the document stays on one line. Plain names come out unchanged.
std::string xml_escape(std::string_view bytes);

}  // namespace runner
