// The argument split and the option parsing. Input: one flag byte (bit 0:
// unstable options allowed), then the arguments, separated by NUL bytes.
// Every list gets a record or one of the parser's known messages, the
// parser agrees with the split, and a record holds what the split found.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "runner/cli/arg_split.hpp"
#include "runner/cli/parse_options.hpp"
#include "runner/cli/settings.hpp"
#include "test_support/setenv.hpp"

namespace {

const char* const kKnownStarts[] = {
    "Unrecognized option: '", "Option '", "Argument to option '", "the option `Z` is accepted only",
    "Unrecognized option to `Z`", "the \"", "argument for --shuffle-seed must be a number (error: ",
    "the options --include-ignored and --ignored are mutually exclusive",
    "argument for --test-threads must be a number > 0 (error: ", "argument for --test-threads must not be 0",
    "argument for --color must be auto, always, or never (was ",
    "argument for --format must be pretty, terse, json or junit (was ",
};

bool known(const std::string& message) {
  for (const char* start : kKnownStarts)
    if (message.starts_with(start)) return true;
  return false;
}

std::string shown(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) out += "[" + a + "] ";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Only the unstable switch varies here; the settings have a target of their own.
  using namespace runner::settings;
  for (const char* name : {kUnstable, kNoCapture, kShuffle, kShuffleSeed, kThreads, kTimeUnit, kTimeIntegration,
                           kTimeDoctest, kTotalShards, kShardIndex, kShardStatusFile, kJunitFile})
    unsetenv(name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool unstable = data[0] & 1;
  if (unstable) setenv(runner::settings::kUnstable, "", 1);
  else unsetenv(runner::settings::kUnstable);
  std::vector<std::string> args{"golden_jux"};
  for (auto& piece : fuzz::pieces(fuzz::bytes_of(data + 1, size - 1), 24)) args.push_back(std::move(piece));

  auto split = runner::split_args(args, runner::parse_table());
  if (split.ok() && split.value().given(runner::Opt::Help)) return 0;  // help writes the whole text
  const auto outcome = runner::parse_run_options(args);
  FUZZ_CHECK(!std::holds_alternative<runner::RunnerStop>(outcome), shown(args));
  FUZZ_CHECK(!std::holds_alternative<runner::HelpShown>(outcome), shown(args));
  if (const auto* error = std::get_if<runner::ParseError>(&outcome)) {
    FUZZ_CHECK(known(error->message), error->message + " for " + shown(args));
    if (!split.ok()) FUZZ_CHECK(error->message == split.error(), error->message + " for " + shown(args));
    return 0;
  }
  FUZZ_CHECK(split.ok(), shown(args));
  const auto& options = std::get<runner::RunOptions>(outcome);
  FUZZ_CHECK(options.filters == split.value().free, shown(args));
  FUZZ_CHECK(!options.thread_count || *options.thread_count > 0, shown(args));
  return 0;
}
