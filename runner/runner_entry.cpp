#include <string>

#include "platform/crash_report.hpp"
#include "platform/file_io.hpp"
#include "platform/output.hpp"
#include "platform/process_exit.hpp"
#include "platform/signals.hpp"
#include "runner/failure/capture.hpp"
#include "runner/failure/failure_hook.hpp"
#include "runner/report/listing.hpp"
#include "runner/core/options.hpp"
#include "runner/execution/interruption.hpp"
#include "runner/run_console.hpp"
#include "runner/runner.hpp"
#include "runner/cli/settings.hpp"

namespace runner {
namespace {
[[noreturn]] void fail_with(const std::string& line) {
  (void)platform::write_all(platform::Stream::Err, line);
  platform::exit_process(101);
}
}  // namespace

void runner_entry(std::span<const std::string> args, std::span<const TestEntry> tests) {
  // A closed standard output must be a write error of the report, not a death.
  platform::ignore_broken_pipe();
  platform::install_crash_report();

  ParseOutcome parsed = parse_run_options(args);
  if (std::holds_alternative<HelpShown>(parsed)) return;
  if (const auto* error = std::get_if<ParseError>(&parsed)) fail_with("error: " + error->message + "\n");
  const RunOptions& options = std::get<RunOptions>(parsed);

  // Tells the engine that started this process that its shards are honoured.
  if (options.shard_status_file) {
    if (auto status = platform::touch_file(*options.shard_status_file); !status) {
      fail_with("error: io error when creating the shard status file (" + std::string(settings::kShardStatusFile) +
                "): " + status.error().debug() + "\n");
    }
  }

  if (options.list) {
    if (auto status = list_tests(options, tests); !status) {
      fail_with("error: io error when listing tests: " + status.error().debug() + "\n");
    }
    return;
  }

  // Before the run's first thread, which inherits the blocked signals.
  watch_interruptions();

  // Routed even without capture: uncaptured output then reaches the console
  // line by line, in step with the report, instead of when the process ends.
  install_stream_capture();
  if (!options.no_capture) install_capture_hooks();
  platform::Result<bool> passed = run_console(options, tests);
  remove_failure_hook();

  if (!passed) fail_with("error: io error when running tests: " + passed.error().debug() + "\n");
  if (!passed.value()) platform::exit_process(101);
}

}  // namespace runner
