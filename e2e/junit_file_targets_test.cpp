// What stands at XML_OUTPUT_FILE decides how the document gets there: a FIFO
// or a device is written into, a link's target is replaced and the link
// stays, a write error fails the run. Nothing there is ever turned into a
// regular file of ours.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/report_tools.hpp"
#include "test_support/scratch_dir.hpp"

namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

Names entries(const fs::path& dir) {
  Names names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

e2e::ProcessResult run_with_file(const fs::path& file) {
  return e2e::run({.program = e2e::golden_jux(),
                     .args = {"--exact", "golden_setup"},
                     .env = {{"XML_OUTPUT_FILE", file.string()}}});
}

bool is_junit_of_setup(const std::string& document) {
  return document.starts_with("<?xml") && document.find("name=\"golden_setup\"") != std::string::npos &&
         document.ends_with("</testsuites>\n");
}

class JunitFileTargets : public testing::Test {
 protected:
  const test_support::ScratchDir scratch_{"jux_junit_targets_"};
  const fs::path dir_ = scratch_.path();
};

// The reader of a FIFO gets the whole document, and the FIFO stays one. The
// test holds both ends itself, so the run never waits for a reader and the
// test never waits for a writer.
TEST_F(JunitFileTargets, FifoIsWrittenInto) {
  const fs::path fifo = dir_ / "report.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const auto r = run_with_file(fifo);
  std::string document;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) document.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(is_junit_of_setup(document)) << document;
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  EXPECT_EQ(entries(dir_), Names{"report.fifo"});
}

// Through a link (relative, chained, or leading to a file not made yet) the
// target takes the document and the links stay as they were.
TEST_F(JunitFileTargets, LinkTargetIsReplacedAndTheLinkStays) {
  struct Case {
    const char* what;
    Names links;  // link names in `links/`, each leading to the next, the last to ../files/report.xml
    bool target_exists;
  };
  const Case cases[] = {
      {"one link", {"report.xml"}, true},
      {"a chain", {"report.xml", "hop.xml"}, true},
      {"a link to nothing yet", {"report.xml"}, false},
  };
  for (const auto& c : cases) {
    fs::create_directories(dir_ / "links");
    fs::create_directories(dir_ / "files");
    if (c.target_exists) e2e::write_file(dir_ / "files/report.xml", "old");
    for (std::size_t i = 0; i < c.links.size(); ++i) {
      const fs::path to = i + 1 < c.links.size() ? fs::path(c.links[i + 1]) : fs::path("../files/report.xml");
      fs::create_symlink(to, dir_ / "links" / c.links[i]);
    }
    const auto r = run_with_file(dir_ / "links/report.xml");
    EXPECT_EQ(r.status, 0) << c.what << r.err;
    EXPECT_TRUE(is_junit_of_setup(e2e::read_file(dir_ / "files/report.xml"))) << c.what;
    for (std::size_t i = 0; i < c.links.size(); ++i) {
      EXPECT_TRUE(fs::is_symlink(dir_ / "links" / c.links[i])) << c.what;
    }
    Names links = c.links;
    std::sort(links.begin(), links.end());
    EXPECT_EQ(entries(dir_ / "links"), links) << c.what;
    EXPECT_EQ(entries(dir_ / "files"), Names{"report.xml"}) << c.what << ": no scratch file left";
    fs::remove_all(dir_ / "links");
    fs::remove_all(dir_ / "files");
  }
}

// /dev/stdout leads to the run's own standard output, a pipe or a file:
// the document follows the console report there, which stays whole.
TEST_F(JunitFileTargets, StandardOutputGetsTheDocumentAfterTheReport) {
  const fs::path out = dir_ / "out.txt";
  for (const bool to_file : {false, true}) {
    auto r = e2e::run({.program = e2e::golden_jux(),
                         .args = {"--exact", "golden_setup"},
                         .env = {{"XML_OUTPUT_FILE", "/dev/stdout"}},
                         .stdout_file = to_file ? std::optional<std::string>(out.string()) : std::nullopt});
    if (to_file) r.out = e2e::read_file(out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string summary = e2e::filtered_out(1) + "; finished in #s\n\n";
    const std::string scrubbed = e2e::scrub(r.out);
    ASSERT_NE(scrubbed.find(summary), std::string::npos) << scrubbed;
    EXPECT_TRUE(scrubbed.starts_with("\nrunning 1 test\ntest golden_setup ... ok\n")) << scrubbed;
    EXPECT_TRUE(is_junit_of_setup(scrubbed.substr(scrubbed.find(summary) + summary.size()))) << scrubbed;
  }
  EXPECT_EQ(entries(dir_), Names{"out.txt"});
}

// A local socket is connected to and written into: a listener gets the
// whole document; one that nobody listens on any more refuses it, and the
// run fails as for any report it cannot write. Either way the socket stays
// a socket, and nothing is made beside it.
TEST_F(JunitFileTargets, SocketIsWrittenIntoNeverReplaced) {
  const fs::path path = dir_ / "report.sock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.native().size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  ASSERT_GE(listener, 0);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  ASSERT_EQ(::listen(listener, 4), 0);
  // The document is small enough to wait in the socket's buffer until it is accepted;
  // neither end waits for the other.
  const auto r = run_with_file(path);
  const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  std::string document;
  char buffer[4096];
  for (ssize_t n; peer >= 0 && (n = ::read(peer, buffer, sizeof buffer)) > 0;) {
    document.append(buffer, static_cast<std::size_t>(n));
  }
  if (peer >= 0) ::close(peer);
  ::close(listener);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(is_junit_of_setup(document)) << document;
  EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::socket);

  // The listener gone, its socket file stays behind.
  const auto refused = run_with_file(path);
  EXPECT_EQ(refused.status, 101);
  EXPECT_EQ(refused.err, "error: io error when running tests: Custom { kind: ConnectionRefused, error: PathError { "
                         "path: \"" + path.string() + "\", err: Os { code: 111, kind: ConnectionRefused, message: "
                         "\"Connection refused\" } } }\n");
  EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::socket);
  EXPECT_EQ(entries(dir_), Names{"report.sock"});
}

// Devices in a mount namespace of the test's own with a scratch /dev, so
// that a build that replaced them could not break the machine's: /dev/null
// takes the document and stays a device; /dev/full fails the run as any
// report write error does, and stays a device.
TEST_F(JunitFileTargets, DevicesAreWrittenIntoNeverReplaced) {
  const std::string script =
      "mount -t tmpfs jux-scratch-dev /dev 2>/dev/null || exit 77\n"
      "mknod -m 666 /dev/null c 1 3 && mknod -m 666 /dev/full c 1 7 || exit 77\n"
      "XML_OUTPUT_FILE=/dev/null \"$1\" --exact golden_setup > \"$2/out\"\n"
      "echo \"null: $? $(stat -c %F /dev/null)\"\n"
      "XML_OUTPUT_FILE=/dev/full \"$1\" --exact golden_setup > \"$2/out\"\n"
      "echo \"full: $? $(stat -c %F /dev/full)\"\n";
  const auto r = e2e::run({.program = "/usr/bin/unshare",
                             .args = {"--mount", "--propagation", "private", "/bin/sh", "-c", script, "sh",
                                      e2e::golden_jux(), dir_.string()}});
  if (r.status == 77 || (r.status != 0 && r.out.empty())) {
    GTEST_SKIP() << "no private mount namespace with a scratch /dev here (needs root): " << r.err;
  }
  EXPECT_EQ(r.out,
            "null: 0 character special file\n"
            "full: 101 character special file\n");
  EXPECT_EQ(r.err,
            "error: io error when running tests: Custom { kind: StorageFull, error: PathError { path: \"/dev/full\", "
            "err: Os { code: 28, kind: StorageFull, message: \"No space left on device\" } } }\n");
}

}  // namespace
