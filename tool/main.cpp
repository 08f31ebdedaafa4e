// A small stand-in for jux, so that the golden suite runs end to end. It keeps
// listeners and their messages under $KVO_HOME and reports on standard error
// in marker lines ("READY:<id>", "SENT:<id>", ...).
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/stdio_mode.hpp"
#include "platform/files/os_string.hpp"
#include "platform/this_process/env.hpp"
#include "platform/this_process/program_args.hpp"
#include "tool/juxery.hpp"

namespace {

using Args = std::span<const std::string>;

constexpr int kUsageError = 2;

constexpr std::string_view kUsage =
    "Usage: jux <command> [arguments]\n"
    "\n"
    "Commands:\n"
    "  setup <id>              start a listener\n"
    "  deliver <to> <from>     deliver the message on standard input\n"
    "  list [--all]            show online listeners (--all: offline too)\n"
    "  stop <id> | --all       stop a listener, or every listener\n"
    "  session-resume          resume the saved session\n"
    "  cleanup-session         remove the saved session\n";

// Thrown by commands for bad arguments. It does not derive from std::exception, so main catches it
// separately and answers with the usage text and status 2 instead of 1.
struct UsageError {
  std::string message;
};

std::string checked_id(const std::string& id) {
  if (!jux::valid_id(id)) throw UsageError{"invalid id '" + id + "'"};
  return id;
}

// An empty variable counts as unset, since it would otherwise make the state paths relative to the
// current directory.
std::filesystem::path state_root() {
  const auto home = platform::env_var("KVO_HOME");
  if (!home || home->empty()) throw std::runtime_error("KVO_HOME is not set");
  return platform::path_from_os_string(*home);
}

int setup(Args args) {
  std::string id = checked_id(args[0]);
  jux::Juxery(state_root()).set_up(id);
  std::cerr << "READY:" << id << '\n';
  return 0;
}

int deliver(Args args) {
  std::string to = checked_id(args[0]);
  std::string from = checked_id(args[1]);
  // Input is read to its end before the online check, so the sender can finish writing even when
  // the listener is offline.
  std::string message(std::istreambuf_iterator<char>(std::cin), {});
  jux::Juxery juxery(state_root());
  if (!juxery.online(to)) {
    std::cerr << "NO_PERCH:" << to << '\n';
    return 1;
  }
  juxery.store(to, from, message);
  std::cerr << "SENT:" << to << '\n';
  return 0;
}

int list(Args args) {
  bool all = !args.empty();
  // The command table allows at most one argument here, so checking the first covers them all.
  if (all && args[0] != "--all") throw UsageError{"unexpected argument '" + args[0] + "'"};
  jux::Juxery juxery(state_root());
  auto ids = juxery.ids(all);
  std::cout << "listeners: " << ids.size() << '\n';
  // With --all the list mixes both states, so each id's marker is looked up again for its label.
  for (const auto& id : ids) std::cout << "  " << id << (juxery.online(id) ? " online" : " offline") << '\n';
  if (!all && ids.empty()) std::cerr << "No online listeners. Pass --all to include offline.\n";
  return 0;
}

int stop(Args args) {
  jux::Juxery juxery(state_root());
  if (args[0] == "--all") {
    // The ids come as a finished list, so removing markers does not disturb the walk. Offline
    // listeners are left out and get no STOPPED line.
    for (const auto& id : juxery.ids(false)) {
      juxery.stop(id);
      std::cerr << "STOPPED:" << id << '\n';
    }
    return 0;
  }
  std::string id = checked_id(args[0]);
  juxery.stop(id);  // stopping a listener that is not there is no error
  std::cerr << "STOPPED:" << id << '\n';
  return 0;
}

// Only tests that the session exists and leaves it in place; both outcomes return 0.
int session_resume(Args) {
  std::filesystem::path session = state_root() / "session";
  if (!std::filesystem::exists(session)) {
    std::cerr << "No session to resume.\n";
    return 0;
  }
  std::cerr << "RESUMED\n";
  return 0;
}

int cleanup_session(Args) {
  // The count includes the folder itself: a session folder with two files reports 3, and a missing
  // one reports 0.
  auto removed = std::filesystem::remove_all(state_root() / "session");
  std::cerr << "CLEANED:" << removed << '\n';
  return 0;
}

// The argument limits are inclusive and leave out the command name. Since main checks them before
// calling run, commands index args up to their minimum without a test of their own; a lower
// minimum needs a new check in the command.
struct CommandSpec {
  std::string_view name;
  std::size_t min_args;
  std::size_t max_args;
  int (*run)(Args);
};

constexpr CommandSpec kCommands[] = {
    {"setup", 1, 1, setup},
    {"deliver", 2, 2, deliver},
    {"list", 0, 1, list},
    {"stop", 1, 1, stop},
    {"session-resume", 0, 0, session_resume},
    {"cleanup-session", 0, 0, cleanup_session},
};

int usage_error(std::string_view message) {
  std::cerr << "error: " << message << "\n\n" << kUsage;
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  platform::use_binary_stdio();
  std::vector<std::string> words = platform::program_args(argc, argv);
  // Drops the program's own name; the guard is there because erasing from an empty vector is
  // undefined.
  if (!words.empty()) words.erase(words.begin());
  if (words.empty()) return usage_error("no command given");
  const std::string& name = words[0];
  // Both name and args refer into words, so it must not change while the command runs.
  Args args = Args(words).subspan(1);
  for (const auto& command : kCommands) {
    if (command.name != name) continue;
    // For example, deliver with one id has 1 argument against a minimum of 2, so it stops here
    // before any input is read.
    if (args.size() < command.min_args || args.size() > command.max_args) {
      return usage_error("wrong number of arguments for '" + name + "'");
    }
    try {
      return command.run(args);
    } catch (const UsageError& e) {
      return usage_error(e.message);
    } catch (const std::exception& e) {
      // Failures at run time, such as an unset KVO_HOME or a file that cannot be written, give
      // status 1 without the usage text.
      std::cerr << "error: " << e.what() << '\n';
      return 1;
    }
  }
  return usage_error("unknown command '" + name + "'");
}
