// A tool's output that cannot be held whole never passes for the real
// output: under an address-space limit, a flood that outgrows it fails the
// run with an error that names the stream and what was held, and a bless
// writes nothing.
#include <regex>

#include "e2e/golden_fixture.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;

// 384 MiB of address space for the suite and its tool, which needs less
// than a third of it; the flood is 400 MB.
const std::string kLimit = "--as=402653184";
constexpr const char* kFlood = "head -c 400000000 /dev/zero";

std::string scrub_held(std::string text) {
  static const std::regex held("failed with [0-9]+ bytes held");
  return std::regex_replace(text, held, "failed with # bytes held");
}

// The bytes that the message says were held; -1 without one.
long long bytes_held(const std::string& text) {
  static const std::regex held("failed with ([0-9]+) bytes held");
  std::smatch found;
  return std::regex_search(text, found, held) ? std::stoll(found[1]) : -1;
}

class CaptureLimit : public GoldenSuite {
 protected:
  e2e::ProcessResult limited(e2e::EnvChanges env = {}) {
    return run_suite("/usr/bin/prlimit", {kLimit, e2e::golden_jux_fixture(), "--exact", "golden_list_empty"},
                     std::move(env));
  }
};

TEST_F(CaptureLimit, FloodBeyondTheLimitFailsTheRunAndBlessesNothing) {
  if (e2e::kSanitized) GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
  if (!fs::exists("/usr/bin/prlimit")) GTEST_SKIP() << "no /usr/bin/prlimit";
  struct Case {
    const char* stream;
    std::string script;
    bool bless;
  };
  const Case cases[] = {
      {"standard output", std::string(kFlood) + "\necho 'No online listeners. Pass --all to include offline.' >&2\n",
       true},
      {"standard error", std::string(kFlood) + " >&2\nprintf 'listeners: 0\\n'\n", false},
  };
  const std::string stdout_golden = e2e::read_file(e2e::fixture_root() / "tests/golden/jux/list_empty.stdout");
  for (const auto& c : cases) {
    default_tool(c.script);
    const std::string report = failed_run(
        {{"golden_list_empty", call_site("tests/golden_jux.cpp", R"(require_ok(run_tool(home, {"list"})"),
          "failed to run jux.sh list: Custom { kind: OutOfMemory, error: \"capture of " + std::string(c.stream) +
              " failed with # bytes held: out of memory\" }"}});
    const auto r = limited(c.bless ? e2e::EnvChanges{{"JUX_BLESS", "1"}} : e2e::EnvChanges{});
    EXPECT_EQ(r.status, 101) << c.stream << r.err;
    EXPECT_EQ(scrub_held(e2e::scrub(r.out)), report) << c.stream;
    // What was held when memory ran out: most of what the limit leaves the
    // capture, never more than the flood.
    EXPECT_GE(bytes_held(r.out), 64ll << 20) << c.stream;
    EXPECT_LE(bytes_held(r.out), 400000000ll) << c.stream;
    EXPECT_EQ(r.err, "") << c.stream;
    EXPECT_EQ(e2e::read_file(e2e::fixture_root() / "tests/golden/jux/list_empty.stdout"), stdout_golden)
        << c.stream;
  }
}

}  // namespace
}  // namespace golden_e2e
