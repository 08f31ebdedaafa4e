// What the tool under test sees: arguments, environment, input, the sandbox
// home and its settings file; and which runs a scenario makes.
#include <regex>

#include "e2e/golden_fixture.hpp"

namespace golden_e2e {
namespace {

// A fake tool that appends what it sees to notes/seen, then answers `answer`.
std::string observer(const std::filesystem::path& notes, const std::string& answer) {
  return "{\n"
         "  printf 'args:%s\\n' \"$*\"\n"
         "  printf 'HOME=%s\\nUSERPROFILE=%s\\nKVO_HOME=%s\\nJUX=%s\\nLIVE=%s\\nINHERITED=%s\\n' \"$HOME\" "
         "\"$USERPROFILE\" \"$KVO_HOME\" \"$JUX\" \"$LIVE\" \"$JUX_CHECK_INHERITED\"\n"
         "  printf 'cwd=%s\\n' \"$(pwd)\"\n"
         "  printf 'stdin=['; cat; printf ']\\n'\n"
         "  printf 'home holds:'; ls -A \"$HOME\" | tr '\\n' ' '; printf '\\n'\n"
         "  printf '.claude holds:'; ls -A \"$HOME/.claude\" | tr '\\n' ' '; printf '\\n'\n"
         "  printf 'settings='; cat \"$HOME/.claude/settings.json\"; printf '\\n'\n"
         "} >> '" + (notes / "seen").string() + "'\n" + answer;
}

class ToolEnvironment : public GoldenSuite {
 protected:
  // The notes with the sandbox home's path replaced by "<home>"; it must be
  // a fresh folder right in TMPDIR.
  std::string seen() {
    std::string text = e2e::read_file(notes() / "seen");
    std::smatch m;
    static const std::regex home_line("HOME=([^\n]*)\n");
    if (!std::regex_search(text, m, home_line)) return text;
    std::string home = m[1];
    EXPECT_EQ(scrub_sandbox_names(home), (tmp() / ".tmp######").string());
    std::string out;
    for (std::size_t at = 0, next; at < text.size(); at = next + home.size()) {
      next = text.find(home, at);
      if (next == std::string::npos) return out + text.substr(at);
      out += text.substr(at, next - at) + "<home>";
    }
    return out;
  }
  std::string settings(const std::string& tool) {
    return R"({"env":{"JUX":")" + tool + R"(","LIVE":")" + tool + R"( live"},"hooks":{}})";
  }
  const std::string default_path = (e2e::fixture_root() / "target/debug/jux").string();
  const std::string cwd = std::filesystem::current_path().string();
};

// A direct run: JUX_BINARY's tool, the five overrides over the inherited
// environment, input at its end, and a settings file naming the default tool.
TEST_F(ToolEnvironment, DirectRun) {
  std::string tool = other_tool(observer(notes(), "echo STOPPED:nosuchid >&2\n"));
  auto r = suite({"--exact", "golden_stop_nonexistent"},
                 {{"JUX_BINARY", tool}, {"HOME", "/elsewhere"}, {"KVO_HOME", "/elsewhere"},
                  {"JUX_CHECK_INHERITED", "yes"}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(seen(), "args:stop nosuchid\n"
                    "HOME=<home>\nUSERPROFILE=<home>\nKVO_HOME=<home>/.kvo\nJUX=" + tool + "\nLIVE=" + tool +
                        " live\nINHERITED=yes\ncwd=" + cwd + "\nstdin=[]\n"
                        "home holds:.claude \n.claude holds:settings.json \nsettings=" + settings(default_path) + "\n");
}

// The pipeline: the tool JUX_BINARY names, with the line on its input, at a
// path whose characters would be shell syntax in a script (blanks, quotes,
// a dollar, a semicolon); what it is told (JUX, LIVE, the settings file) is
// still the default tool path.
TEST_F(ToolEnvironment, PipelineRun) {
  default_tool("echo the default tool ran >&2\nexit 7\n");
  const std::filesystem::path odd = tmp() / "odd 'q' \"d\" $HOME; x";
  std::filesystem::create_directories(odd);
  const std::filesystem::path tool = odd / "jux";
  std::filesystem::copy_file(other_tool(observer(notes(), "echo NO_PERCH:nosuchid >&2\nexit 1\n")), tool);
  auto r = suite({"--exact", "golden_deliver_no_target"}, {{"JUX_BINARY", tool.string()}, {"JUX_CHECK_INHERITED", "yes"}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(seen(), "args:deliver nosuchid fromid\n"
                    "HOME=<home>\nUSERPROFILE=<home>\nKVO_HOME=<home>/.kvo\nJUX=" + default_path + "\nLIVE=" +
                        default_path + " live\nINHERITED=yes\ncwd=" + cwd + "\nstdin=[msg\n]\n"
                        "home holds:.claude \n.claude holds:settings.json \nsettings=" + settings(default_path) + "\n");
}

// golden_deliver: setup, the delivery and stop all through JUX_BINARY;
// setup's own result is not looked at, and stop only follows passed checks.
TEST_F(ToolEnvironment, DeliverRunsSetupThenDeliveryThenStop) {
  std::string log = (notes() / "runs").string();
  default_tool("echo \"default $*\" >> '" + log + "'\nexit 9\n");
  struct Case {
    std::string delivery_answer;
    int status;
    std::string runs;
  };
  for (const Case& c : {Case{"echo SENT:recvr >&2\n", 0, "setup recvr\ndeliver recvr senderid\nstop recvr\n"},
                        Case{"echo SENT:someone >&2\n", 101, "setup recvr\ndeliver recvr senderid\n"},
                        Case{"echo SENT:recvr >&2\nexit 4\n", 101, "setup recvr\ndeliver recvr senderid\n"}}) {
    SCOPED_TRACE(c.delivery_answer);
    std::filesystem::remove(log);
    std::string tool = other_tool("echo \"$*\" >> '" + log + "'\n[ \"$1\" = deliver ] || exit 9\n" + c.delivery_answer);
    auto r = suite({"--exact", "golden_deliver"}, {{"JUX_BINARY", tool}});
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_EQ(e2e::read_file(log), c.runs);
  }
}

// A JUX_BINARY that is not UTF-8 is ignored; an empty one names no program.
TEST_F(ToolEnvironment, UnusableJuxBinary) {
  auto ignored = suite({"--test-threads", "1", "--exact", "golden_list_empty"}, {{"JUX_BINARY", "/tmp/\xff/jux"}});
  EXPECT_EQ(ignored.status, 0);
  EXPECT_EQ(e2e::scrub(ignored.out), passed_run({"golden_list_empty"}));

  auto empty = suite({"--test-threads", "1", "--exact", "golden_list_empty"}, {{"JUX_BINARY", ""}});
  EXPECT_EQ(empty.status, 101);
  EXPECT_NE(empty.out.find(R"(failed to run jux.sh list: Os { code: 2, kind: NotFound, message: "No such file or directory" })"),
            std::string::npos)
      << empty.out;
}

}  // namespace
}  // namespace golden_e2e
