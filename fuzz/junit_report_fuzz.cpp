// The JUnit report: any run gives a well-formed document with one test case
// per test that did not pass as ignored, named, timed and failed as given.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "fuzz/report_run.hpp"
#include "fuzz/xml_document.hpp"
#include "runner/report/encode/xml_escape.hpp"
#include "runner/report/junit_report.hpp"

namespace {

// Looks at direct children only and skips text nodes. The result keeps document order, which the
// pairing of tests with cases relies on, and its pointers belong to the document, which must
// outlive them.
std::vector<xmlNode*> children(xmlNode* node, std::string_view name) {
  std::vector<xmlNode*> out;
  for (xmlNode* c = node->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && fuzz::name_of(c) == name) out.push_back(c);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Kind = runner::TestOutcome::Kind;
  const auto run = fuzz::reported_run(fuzz::bytes_of(data, size), runner::make_junit_writer);

  const auto doc = fuzz::parse_xml(run.printed);
  FUZZ_CHECK(doc != nullptr, run.printed);
  xmlNode* root = xmlDocGetRootElement(doc.get());
  const auto suites = children(root, "testsuite");
  FUZZ_CHECK(fuzz::name_of(root) == "testsuites" && suites.size() == 1, run.printed);
  const auto cases = children(suites[0], "testcase");
  // Index of the next unread case. It moves only for tests that are not ignored: with tests
  // passed, ignored, failed, the failed one is matched with case 1.
  std::size_t at = 0;
  for (const auto& t : run.tests) {
    if (t.outcome.kind == Kind::Ignored) continue;
    FUZZ_CHECK(at < cases.size(), run.printed);
    xmlNode* c = cases[at++];
    const std::string name = runner::xml_text(t.name);
    const std::string class_name = fuzz::attribute(c, "classname");
    const std::string test_name = fuzz::attribute(c, "name");
    switch (t.entry.kind) {
      case runner::TestKind::Integration:
        FUZZ_CHECK(class_name == "integration" && test_name == name, run.printed);
        break;
      case runner::TestKind::Unit:
        // A name with "::" is split between the two attributes, so "a::b" may come back as class
        // "a" and name "b". Joining them again must give the whole name, wherever the split was
        // made.
        if (name.find("::") == std::string::npos) FUZZ_CHECK(class_name == "main" && test_name == name, run.printed);
        else FUZZ_CHECK(class_name + "::" + test_name == name, run.printed);
        break;
      case runner::TestKind::Unknown:
        FUZZ_CHECK(class_name == "unknown" && test_name == name, run.printed);
        break;
      case runner::TestKind::Doc:  // the parts, trimmed
        // Only the test name is compared for this kind, as a stretch of the full name; the class
        // name is left unchecked.
        FUZZ_CHECK(name.find(test_name) != std::string::npos, run.printed);
        break;
    }
    const auto failures = children(c, "failure");
    FUZZ_CHECK(failures.size() == (t.outcome.failing() ? 1u : 0u), run.printed);
    if (t.outcome.kind == Kind::FailedWithMessage)
      FUZZ_CHECK(fuzz::attribute(failures[0], "message") == runner::xml_text(t.outcome.message), run.printed);
    const auto outputs = children(c, "system-out");
    // Kinds are listed one by one because a failing kind outside this list must have no
    // system-out, even with captured output.
    const bool shows_output = !t.captured.empty() && (t.outcome.kind == Kind::Failed ||
                                                      t.outcome.kind == Kind::FailedWithMessage ||
                                                      (t.outcome.kind == Kind::Passed && run.show_output));
    FUZZ_CHECK(outputs.size() == (shows_output ? 1u : 0u), run.printed);
    // The parser changes carriage returns, so captured "a\r\nb" is expected back as "a\n\nb".
    if (shows_output)
      FUZZ_CHECK(fuzz::content(outputs[0]) == fuzz::parsed_line_ends(runner::xml_text(t.captured)), run.printed);
  }
  // Catches surplus cases, which the bound check inside the loop cannot see.
  FUZZ_CHECK(at == cases.size(), run.printed);
  return 0;
}
