#include <filesystem>
#include <new>
#include <string>

#include "platform/console/output.hpp"
#include "platform/console/stdio_mode.hpp"
#include "platform/crash/crash_report.hpp"
#include "platform/files/file_io.hpp"
#include "platform/files/temp_dir.hpp"
#include "platform/this_process/executable_path.hpp"
#include "platform/this_process/process_exit.hpp"
#include "platform/this_process/signals.hpp"
#include "platform/thread/thread.hpp"
#include "runner/cli/parse_options.hpp"
#include "runner/cli/env_settings.hpp"
#include "runner/cli/thread_count.hpp"
#include "runner/execution/interruption.hpp"
#include "runner/failure/abort_report.hpp"
#include "runner/failure/capture.hpp"
#include "runner/failure/failure_hook.hpp"
#include "runner/report/listing.hpp"
#include "runner/run_console.hpp"
#include "runner/runner.hpp"

// The one place where the runner ends the process: every error below comes
// back here as a result.
namespace runner {
namespace {
[[noreturn]] void fail_with(const std::string& line) {
  (void)platform::write_all(platform::Stream::Err, line);
  platform::exit_process(101);
}

// Reported as a failure of the main thread, where it was found.
[[noreturn]] void stop(const RunnerStop& stop) {
  write_abort_report(stop.where, stop.message);
  platform::exit_process(101);
}

// The running program's file name without its extension ("golden_jux"):
// its temporary folders are recorded under it.
std::string program_name(std::span<const std::string> args) {
  if (auto path = platform::executable_path()) return path->stem().string();
  return args.empty() ? std::string("runner") : std::filesystem::path(args[0]).stem().string();
}

// The settings a run looks at as it starts, before its first report line.
ExecutionSettings execution_settings(const RunOptions& options, const EnvSnapshot& env) {
  ExecutionSettings settings;
  auto threads = effective_thread_count(options, env);
  if (!threads) stop(threads.error());
  settings.threads = threads.value();
  auto retries = env.read(env_settings::kRetries);
  if (!retries) stop(retries.error());
  settings.retries = retries.value().value_or(0);
  auto stack = env.read(env_settings::kMinStack);
  if (!stack) stop(stack.error());
  if (stack.value()) platform::set_default_stack_size(*stack.value());
  return settings;
}
}  // namespace

bool run_ending() { return run_end_begun(); }

// Memory that runs out anywhere on the main thread ends the run as an error
// of the runner, after the clean-up of an interruption.
void runner_entry(std::span<const std::string> args, std::span<const TestEntry> tests, const RunHooks& hooks) try {
  // A closed standard output or a file-size limit must be a write error of
  // the report, not a death.
  platform::ignore_write_signals();
  // What tests print with capture off reaches the console byte for byte.
  platform::use_binary_stdio();

  // Every setting of the run, read once; each is parsed at the step that
  // needs it, so that errors come in the order they always did.
  const EnvSnapshot env = EnvSnapshot::of_process(env_settings::run_settings(hooks.settings));
  use_backtrace_style(env.read(env_settings::kBacktrace));

  ParseOutcome parsed = parse_run_options(args, env);
  if (std::holds_alternative<HelpShown>(parsed)) return;
  if (const auto* error = std::get_if<ParseError>(&parsed)) fail_with("error: " + error->message + "\n");
  if (const auto* stopped = std::get_if<RunnerStop>(&parsed)) stop(*stopped);
  const RunOptions& options = std::get<RunOptions>(parsed);

  // Tells the engine that started this process that its shards are honoured.
  if (options.shard_status_file) {
    if (auto status = platform::touch_file(*options.shard_status_file); !status) {
      fail_with("error: io error when creating the shard status file (" +
                std::string(env_settings::kShardStatusFile.about.name) + "): " + status.error().debug() + "\n");
    }
  }

  if (options.list) {
    if (auto status = list_tests(options, tests); !status) {
      fail_with("error: io error when listing tests: " + status.error().debug() + "\n");
    }
    return;
  }

  // Help and listings end above: they run no test that could crash.
  platform::install_crash_report();
  const ExecutionSettings settings = execution_settings(options, env);

  // Before the run's first thread, which inherits the blocked signals.
  watch_interruptions();
  // The homes that runs of this program left when they were killed go now;
  // this run's own are recorded from here on.
  platform::record_temp_dirs(program_name(args));

  // Routed even without capture: uncaptured output then reaches the console
  // line by line, in step with the report, instead of when the process ends.
  install_stream_capture();
  if (!options.no_capture) install_capture_hooks();
  auto passed = run_console(options, tests, settings, env, hooks);
  remove_failure_hook();

  // However the run ended (a report that could not be written, --fail-fast,
  // a stop of the runner), tests may still be running: once the run's last
  // words are out, their tools and homes go before the process does, as on
  // an interruption.
  if (!passed) {
    if (const auto* stopped = std::get_if<RunnerStop>(&passed.error())) {
      write_abort_report(stopped->where, stopped->message);
    } else {
      (void)platform::write_all(platform::Stream::Err, "error: io error when running tests: " +
                                                           std::get<platform::IoError>(passed.error()).debug() + "\n");
    }
    end_leftovers();
    platform::exit_process(101);
  }
  // A home that could not be removed fails the run, which said so last.
  const bool nothing_left = end_leftovers();
  if (!passed.value() || !nothing_left) platform::exit_process(101);
} catch (const std::bad_alloc&) {
  end_run_out_of_memory();
}

}  // namespace runner
