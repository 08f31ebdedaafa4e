#pragma once
// Running the suites with unstable options, and checking their machine-
// readable reports with real parsers: python3's json module and xmllint.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/harness.hpp"

namespace e2e {

// `program -Z unstable-options args...` with the unstable switch set (unless
// `env` says otherwise), in the hermetic environment.
ProcessResult run_unstable(const std::string& program, std::vector<std::string> args, EnvChanges env = {});

// Empty when every line of `out` is a whole JSON object ending in a line
// feed, with no repeated key; otherwise what python3 said.
std::string json_lines_problem(std::string_view out);

// Whether the JUnit schemas are beside the checkout (../shared/junit); the
// checks that need them skip with this reason when they are not.
bool junit_schemas_present();
inline constexpr const char* kNoJunitSchemas = "no JUnit schemas in ../shared/junit beside the checkout";

// Empty when `document` validates against both JUnit schemas (or those
// named, as "junit-10.xsd"); otherwise xmllint's complaints.
std::string junit_schema_problem(std::string_view document,
                                 const std::vector<std::string>& schemas = {"junit-10.xsd", "junit-4.xsd"});

// Every JUnit schema beside the checkout.
inline const std::vector<std::string> kAllJunitSchemas = {"junit-10.xsd", "junit-4.xsd", "ant-junit.xsd"};

// A JUnit document as an XML reader sees it, one line per item: each
// suite's attributes but its host, time and timestamp, its properties, its
// testcases (time "timed" when above zero) with each child element's
// attributes and text, and the suite's own output. Texts are indented and
// led by "| ", one line each; empty texts are left out.
std::string junit_outline(std::string_view document);

// The text an XML reader gets from the <system-out> of the testcase named
// `name` (empty when there is none).
std::string junit_system_out(std::string_view document, std::string_view name);

// Whether jrm (npm's junit-report-merger) is on the search path; the
// checks that need it skip with this reason when it is not.
bool junit_merger_present();
inline constexpr const char* kNoJunitMerger =
    "no jrm (npm's junit-report-merger) on the search path: bash scripts/install-deps.sh test installs it";
// The document jrm merges the files into, or what went wrong as "error: ...".
std::string junit_merged(const std::vector<std::filesystem::path>& files);

// The suite source's lines, for span checks.
std::vector<std::string> suite_source_lines();

}  // namespace e2e
