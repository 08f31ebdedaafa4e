#pragma once
// Checking the HTML page with real readers: html5lib's strict parser
// (Debian's python3-html5lib), and headless Chromium, which loads the page
// from disk with the network off and gives the document back as it
// rendered it. Checks whose reader is missing skip with its reason.

#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

// A python3 that has html5lib: the one on the search path, else Debian's.
std::optional<std::string> html5lib_python();
inline constexpr const char* kNoHtml5lib =
    "no python3 with html5lib (Debian's python3-html5lib): bash scripts/install-deps.sh test installs it";

// Empty when html5lib parses the page in strict mode without an error;
// otherwise what it reported.
std::string html5_problem(const std::filesystem::path& page);

// What the page shows, one item a line (e2e/html_outline.py), of the page as
// written or of the document that the browser rendered from it.
std::string html_outline(const std::filesystem::path& page);

// Only the page's script elements and whether a script marked its body.
std::string script_marks(const std::filesystem::path& page);

// The browser: the one JUX_CHROMIUM names, else chromium or chromium-browser
// on the search path.
std::optional<std::string> chromium();
inline constexpr const char* kNoChromium =
    "no chromium (set JUX_CHROMIUM, or bash scripts/install-deps.sh test installs Debian's)";

// The page as Chromium rendered it (--dump-dom), from a fresh profile, with
// no network (a network namespace of its own where one can be had, and no
// name resolution), or what went wrong as "error: ...".
std::string rendered_dom(const std::filesystem::path& page);
// A screenshot of the rendered page, 1280 pixels wide; false with what went wrong on `why`.
bool screenshot(const std::filesystem::path& page, const std::filesystem::path& png, std::string& why);

}  // namespace e2e
