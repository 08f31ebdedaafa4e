#pragma once
// Text made safe for the HTML page: whatever the bytes, they stand in the
// page as text, never as markup, and the page stays free of what HTML does
// not allow in a document.

#include <string>
#include <string_view>

namespace runner {

// Appends `bytes` as text that may stand in an element or in an attribute
// value in double quotes: "&", "<", ">", '"' and "'" become character
// references; tab and line feed stay as they are. Each character that HTML
// does not allow in a document or that does not show (the other C0
// controls, DEL and the C1 controls, noncharacters) and each byte that is
// not part of valid UTF-8 is shown as the line diff shows it ("\0", "\r",
// "\u{1b}", "\u{fffe}", "\xff"), in a <span class="esc">.
void append_html_text(std::string& out, std::string_view bytes);
std::string html_text(std::string_view bytes);

}  // namespace runner
