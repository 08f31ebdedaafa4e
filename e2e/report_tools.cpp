/*
 * Puts a report's text to outside programs and turns their answers into strings that a test can
 * compare or print. The text goes into a scratch file, python3, xmllint or jrm runs on that file,
 * and the exit status decides between a result and a complaint. The problem checks answer with an
 * empty string when nothing is wrong. The schema and jrm checks depend on things outside the
 * build, so a test asks the matching presence function first and skips when it says no.
 */
#include "e2e/report_tools.hpp"

#include <filesystem>
#include <sstream>
#include <utility>

#include "test_support/scratch_dir.hpp"

namespace e2e {
namespace fs = std::filesystem;

namespace {

// A scratch file, rewritten by each check, in a folder that lives as long
// as the test program.
fs::path scratch(std::string_view name, std::string_view bytes) {
  // One folder serves every call, so each check uses a file name of its own; a second call with
  // the same name replaces the first one's bytes.
  static const test_support::ScratchDir dir("jux_report_check_");
  const fs::path path = dir / name;
  write_file(path, bytes);
  return path;
}

ProcessResult python(const std::string& script, std::vector<std::string> args) {
  // After -c and the script, python3 hands the remaining arguments over from sys.argv[1] on, so
  // the scripts below find their file there.
  args.insert(args.begin(), {"python3", "-c", script});
  return run({.program = "/usr/bin/env", .args = std::move(args)});
}

// The JUnit schemas are kept in the shared folder beside the checkout.
fs::path schema_dir() { return fs::path(JUX_SOURCE_DIR) / ".." / "shared" / "junit"; }

}  // namespace

bool junit_schemas_present() {
  // With the error code, a missing or unreadable folder gives false instead of an exception.
  std::error_code ec;
  return fs::is_directory(schema_dir(), ec);
}

ProcessResult run_unstable(const std::string& program, std::vector<std::string> args, EnvChanges env) {
  args.insert(args.begin(), {"-Z", "unstable-options"});
  // emplace leaves an existing entry alone, which is how a caller's own value wins.
  env.emplace("JUX_TEST_UNSTABLE", "1");
  return run({.program = program, .args = std::move(args), .env = std::move(env)});
}

std::string json_lines_problem(std::string_view out) {
  // Splitting "{}\n{}\n" gives two lines and an empty last piece, which [:-1] drops; an empty line
  // in between is still parsed, and fails. The hook is needed because json.loads otherwise keeps
  // the last of two equal keys without a word.
  static const std::string script = R"(
import json, sys
def no_repeats(pairs):
    keys = [k for k, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError("repeated key in " + repr(keys))
    return dict(pairs)
data = open(sys.argv[1], "rb").read()
if not data.endswith(b"\n"):
    sys.exit("output does not end with a line feed")
for n, line in enumerate(data.split(b"\n")[:-1], 1):
    try:
        value = json.loads(line.decode("utf-8"), object_pairs_hook=no_repeats)
    except Exception as e:
        sys.exit("line %d: %s: %r" % (n, e, line))
    if not isinstance(value, dict):
        sys.exit("line %d is not an object" % n)
)";
  const auto result = python(script, {scratch("lines.json", out).string()});
  if (result.status == 0) return "";
  // A failure with nothing on standard error still needs some text, as an empty string means
  // success.
  return result.err.empty() ? "python3 failed" : result.err;
}

std::string junit_schema_problem(std::string_view document, const std::vector<std::string>& schemas) {
  const fs::path file = scratch("report.xml", document);
  std::string problems;
  for (const std::string& schema : schemas) {
    const auto result = run({.program = "/usr/bin/env",
                             .args = {"xmllint", "--noout", "--schema", (schema_dir() / schema).string(), file.string()}});
    // The schema's name goes first, so even a silent failure leaves the result non-empty.
    if (result.status != 0) problems += schema + ": " + result.err + result.out;
  }
  return problems;
}

std::string junit_system_out(std::string_view document, std::string_view name) {
  // Compares with None because an element without children can count as false in Python, even when
  // it holds text.
  static const std::string script = R"(
import sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
for case in root.iter("testcase"):
    out = case.find("system-out")
    if case.get("name") == sys.argv[2] and out is not None:
        sys.stdout.buffer.write((out.text or "").encode("utf-8"))
)";
  return python(script, {scratch("system-out.xml", document).string(), std::string(name)}).out;
}

std::string junit_outline(std::string_view document) {
  // A text "a\n\nb" becomes three lines, the middle one a bare "| ". A zero time is printed as the
  // document writes it.
  static const std::string script = R"(
import sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
out = []
def text(indent, value):
    if value:
        out.extend(indent + "| " + line for line in value.split("\n"))
def attributes(element, leave_out=()):
    return "".join(" %s=%s" % (k, v) for k, v in element.attrib.items() if k not in leave_out)
for suite in root.iter("testsuite"):
    out.append("suite" + attributes(suite, ("hostname", "time", "timestamp")))
    for p in suite.iter("property"):
        out.append("  property %s: %s" % (p.get("name"), p.get("value")))
    for case in suite.findall("testcase"):
        timed = "timed" if float(case.get("time")) > 0 else case.get("time")
        out.append("  testcase %s %s %s" % (case.get("classname"), case.get("name"), timed))
        for child in case:
            out.append("    " + child.tag + attributes(child))
            text("      ", child.text)
            for grandchild in child:
                out.append("      " + grandchild.tag)
                text("        ", grandchild.text)
    for name in ("system-out", "system-err"):
        for element in suite.findall(name):
            out.append("  " + name)
            text("    ", element.text)
sys.stdout.write("\n".join(out) + "\n")
)";
  const auto result = python(script, {scratch("outline.xml", document).string()});
  return result.status == 0 ? result.out : "error: " + result.err;
}

bool junit_merger_present() {
  // env exits with a non-zero status when it can't find the program.
  return run({.program = "/usr/bin/env", .args = {"jrm", "--version"}}).status == 0;
}

std::string junit_merged(const std::vector<fs::path>& files) {
  static const test_support::ScratchDir dir("jux_junit_merged_");
  const fs::path merged = dir / "merged.xml";
  std::vector<std::string> args = {"jrm", merged.string()};
  for (const auto& file : files) args.push_back(file.string());
  const auto result = run({.program = "/usr/bin/env", .args = args});
  // Checked before reading, since merged.xml may still hold an earlier call's document.
  if (result.status != 0) return "error: jrm: " + result.out + result.err;
  return read_file(merged);
}

std::vector<std::string> suite_source_lines() {
  std::istringstream source(read_file(source_dir() / "tests" / "golden_jux.cpp"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(source, line);) lines.push_back(line);
  return lines;
}

}  // namespace e2e
