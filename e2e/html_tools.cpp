/*
 * Runs outside programs on an HTML page and turns their exit status and output into strings or a
 * bool for the caller. The parser checks go through python() to the outline script, with the
 * subcommand as first argument; the browser checks go through run_chromium(). Both helpers
 * dereference the optional from their finder unchecked, so a caller must first see that
 * html5lib_python() or chromium() holds a value.
 */
#include "e2e/html_tools.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "e2e/harness.hpp"
#include "test_support/scratch_dir.hpp"

namespace e2e {
namespace fs = std::filesystem;

namespace {

// An empty entry between colons means the current directory: with PATH "/a::/b" and name "x" it
// tries /a/x, ./x and /b/x in that order. An unset PATH gives no entries, so nothing is found.
std::optional<std::string> on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    // Directories pass the X_OK test too when they can be searched, hence the second check.
    if (::access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) return candidate.string();
  }
  return std::nullopt;
}

fs::path outline_script() { return fs::path(JUX_SOURCE_DIR) / "e2e" / "html_outline.py"; }

ProcessResult python(const std::vector<std::string>& args) {
  std::vector<std::string> all = {outline_script().string()};
  all.insert(all.end(), args.begin(), args.end());
  return run({.program = *html5lib_python(), .args = all, .hang_guard = std::chrono::seconds(120)});
}

// Whether this process may make a network namespace (as root it can).
bool own_network() {
  // Tried once by really running "unshare --net true"; the static keeps the answer for later
  // calls.
  static const bool can = [] {
    const auto unshare = on_path("unshare");
    return unshare && run({.program = *unshare, .args = {"--net", "true"}}).status == 0;
  }();
  return can;
}

// Chromium in headless mode on `page` with `extra` arguments, in a fresh
// profile that goes with it.
ProcessResult run_chromium(const fs::path& page, std::vector<std::string> extra) {
  // Must outlive the run() below, since the browser uses this directory until it ends.
  const test_support::ScratchDir profile("jux_chromium_");
  std::vector<std::string> args = {"--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                   "--host-resolver-rules=MAP * ~NOTFOUND", "--user-data-dir=" + profile.path().string()};
  // Its sandbox refuses to run as root.
  if (::geteuid() == 0) args.push_back("--no-sandbox");
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("file://" + fs::absolute(page).string());
  std::string program = *chromium();
  if (own_network()) {
    args.insert(args.begin(), {"--net", program});
    program = *on_path("unshare");
  }
  return run({.program = program, .args = args, .hang_guard = std::chrono::seconds(120)});
}

}  // namespace

std::optional<std::string> html5lib_python() {
  static const std::optional<std::string> found = []() -> std::optional<std::string> {
    std::vector<std::string> candidates;
    if (auto python = on_path("python3")) candidates.push_back(*python);
    candidates.push_back("/usr/bin/python3");
    for (const std::string& python : candidates) {
      // The import is tried for real, so a python3 without html5lib is passed over for the next
      // candidate.
      if (::access(python.c_str(), X_OK) == 0 && run({.program = python, .args = {"-c", "import html5lib"}}).status == 0) {
        return python;
      }
    }
    return std::nullopt;
  }();
  return found;
}

std::string html5_problem(const fs::path& page) {
  const ProcessResult r = python({"check", page.string()});
  if (r.status == 0) return "";
  // An empty result means success, so a silent failure needs a text of its own.
  return r.out + r.err + (r.out.empty() && r.err.empty() ? "html5lib failed" : "");
}

std::string html_outline(const fs::path& page) {
  const ProcessResult r = python({"outline", page.string()});
  if (r.status != 0) return "error: " + r.err;
  return r.out;
}

std::string script_marks(const fs::path& page) {
  const ProcessResult r = python({"marks", page.string()});
  if (r.status != 0) return "error: " + r.err;
  return r.out;
}

std::optional<std::string> chromium() {
  // Taken as given, with no check that it exists or can run; an empty value counts as unset.
  if (const char* named = std::getenv("JUX_CHROMIUM"); named != nullptr && *named != '\0') return std::string(named);
  for (const char* name : {"chromium", "chromium-browser"}) {
    if (auto found = on_path(name)) return found;
  }
  return std::nullopt;
}

std::string rendered_dom(const fs::path& page) {
  const ProcessResult r = run_chromium(page, {"--dump-dom"});
  // An empty dump counts as failure even with status 0.
  if (r.status != 0 || r.hung || r.out.empty()) {
    return "error: chromium ended with " + std::to_string(r.status) + (r.hung ? " (hung)" : "") + ": " + r.err;
  }
  return r.out;
}

bool screenshot(const fs::path& page, const fs::path& png, std::string& why) {
  // Removes an earlier picture, so that the file found afterwards can only come from this run.
  fs::remove(png);
  const ProcessResult r =
      run_chromium(page, {"--hide-scrollbars", "--window-size=1280,1800", "--screenshot=" + fs::absolute(png).string()});
  if (r.status == 0 && fs::exists(png) && fs::file_size(png) > 0) return true;
  why = "chromium ended with " + std::to_string(r.status) + ": " + r.err;
  return false;
}

}  // namespace e2e
