/*
 * Turns the argument list and the environment snapshot into a RunOptions, or into the reason there
 * is none. parse_run_options() splits the arguments, answers a help request at once, and otherwise
 * lets Builder run its steps in a fixed order, where the first failing step decides the error. The
 * -Z step comes first because the gate on flags, shuffling and the report format depend on what it
 * finds. A Failure carries either a parse error or a runner stop, and parse_run_options() unpacks
 * it into the matching alternative of ParseOutcome.
 */
#include "runner/cli/parse_options.hpp"

#include <string_view>

#include "platform/console/output.hpp"
#include "runner/cli/arg_split.hpp"
#include "runner/cli/help.hpp"
#include "runner/cli/env_settings.hpp"
#include "text/parse_int.hpp"

namespace runner {
namespace {

// Flags that need unstable options, in the order they are refused.
// --force-run-in-process is only checked here: every test runs in this
// process, and a failed check unwinds, so it changes nothing.
constexpr Opt kGatedFlags[] = {Opt::ForceRunInProcess, Opt::ExcludeShouldPanic, Opt::FailFast, Opt::ReportTime,
                               Opt::EnsureTime};

struct ColorValue {
  std::string_view text;
  ColorMode mode;
};
constexpr ColorValue kColorValues[] = {
    {"auto", ColorMode::Auto}, {"always", ColorMode::Always}, {"never", ColorMode::Never}};

struct FormatValue {
  std::string_view text;
  ReportFormat format;
  // When true, the format is refused unless -Z unstable-options was accepted first.
  bool unstable;
};
constexpr FormatValue kFormatValues[] = {
    {"pretty", ReportFormat::Pretty, false},
    {"terse", ReportFormat::Terse, false},
    {"json", ReportFormat::Json, true},
    {"junit", ReportFormat::Junit, true},
};

// Uses the enum's numeric value as an index, so the rows of parse_table() must stay in the order
// of Opt.
std::string_view name_of(Opt opt) { return parse_table()[static_cast<std::size_t>(opt)].main_name(); }

// With "format" and "json" the text begins: the "json" format is accepted only with -Z
// unstable-options.
std::string needs_unstable(std::string_view what, std::string_view name) {
  return "the \"" + std::string(name) + "\" " + std::string(what) +
         " is accepted only with -Z unstable-options, when unstable features are enabled";
}

// A step's error text, or a bad setting it read.
struct Failure {
  // The constructors are implicit so that a step can return a literal, a built string or a
  // RunnerStop directly as its error.
  Failure(const char* text) : what(ParseError{text}) {}
  Failure(std::string text) : what(ParseError{std::move(text)}) {}
  Failure(RunnerStop stop) : what(std::move(stop)) {}
  std::variant<ParseError, RunnerStop> what;
};

// Builds the record from a split argument list; the first failing step
// gives the error.
class Builder {
 public:
  Builder(const SplitArgs& args, const EnvSnapshot& env) : args_(args), env_(env) {}

  base::Result<RunOptions, Failure> build() {
    if (auto error = unstable()) return *error;
    // Reports the first gated flag in table order, not in command-line order.
    for (Opt opt : kGatedFlags)
      if (args_.given(opt) && !unstable_) return Failure(needs_unstable("flag", name_of(opt)));
    // Either flag turns timing on; without both, options_.timing stays empty and the time settings
    // are not parsed.
    if (args_.given(Opt::ReportTime) || args_.given(Opt::EnsureTime))
      if (auto error = timing()) return *error;
    if (auto error = shuffle()) return *error;
    options_.exact = args_.given(Opt::Exact);
    options_.list = args_.given(Opt::List);
    options_.skip_filters = args_.of(Opt::Skip);
    options_.benchmarks_enabled = args_.given(Opt::Bench);
    // No flag gives tests only, --bench alone gives benchmarks only, and --bench with --test gives
    // both.
    options_.tests_enabled = !args_.given(Opt::Bench) || args_.given(Opt::Test);
    if (args_.given(Opt::Logfile)) options_.log_file = std::filesystem::path(args_.of(Opt::Logfile)[0]);
    if (args_.given(Opt::IncludeIgnored) && args_.given(Opt::Ignored))
      return Failure("the options --include-ignored and --ignored are mutually exclusive");
    options_.ignored_mode = args_.given(Opt::IncludeIgnored) ? IgnoredMode::Include
                            : args_.given(Opt::Ignored)      ? IgnoredMode::Only
                                                             : IgnoredMode::Normal;
    options_.filters = args_.free;
    options_.no_capture = args_.given(Opt::NoCapture) || args_.given(Opt::NoCaptureDeprecated) ||
                          env_.read(env_settings::kNoCapture);
    if (auto error = threads()) return *error;
    if (auto error = color()) return *error;
    if (auto error = format()) return *error;
    options_.show_output = args_.given(Opt::ShowOutput);
    options_.fail_fast = args_.given(Opt::FailFast);
    options_.exclude_expected_failures = args_.given(Opt::ExcludeShouldPanic);
    if (auto error = engine_settings()) return *error;
    if (auto error = html_report()) return *error;
    // The move empties the member, so build() can be called only once on a Builder.
    return std::move(options_);
  }

 private:
  using Error = std::optional<Failure>;

  // Takes element 0 unchecked, so call it only after given(opt) has returned true.
  const std::string& value(Opt opt) const { return args_.of(opt)[0]; }

  Error unstable() {
    if (!args_.given(Opt::Unstable)) return std::nullopt;
    // The environment is checked before the value, so an unknown -Z value gets this message while
    // unstable features are off.
    if (!env_.read(env_settings::kUnstable))
      return "the option `Z` is accepted only when unstable features are enabled (set " +
             std::string(env_settings::kUnstable.about.name) + ")";
    if (value(Opt::Unstable) != "unstable-options") return "Unrecognized option to `Z`";
    unstable_ = true;
    return std::nullopt;
  }

  Error timing() {
    // Starts from the default limits, and an absent setting leaves its default in place. The
    // result reaches options_ only after all three settings have parsed.
    TimingOptions timing;
    timing.fail_on_critical = args_.given(Opt::EnsureTime);
    using LimitsSetting = EnvSetting<Stoppable<std::optional<TimeLimits>>>;
    const std::pair<const LimitsSetting&, TimeLimits&> limits[] = {{env_settings::kTimeUnit, timing.unit},
                                                                   {env_settings::kTimeIntegration, timing.integration},
                                                                   {env_settings::kTimeDoctest, timing.documentation}};
    // Unit, integration, documentation tests: the first bad one stops the run.
    for (const auto& [setting, target] : limits) {
      auto read = env_.read(setting);
      if (!read) return read.error();
      if (read.value()) target = *read.value();
    }
    options_.timing = timing;
    return std::nullopt;
  }

  // Without unstable options the two command-line forms are errors, whereas the two environment
  // settings are silently ignored. A seed does not turn shuffling on by itself.
  Error shuffle() {
    if (args_.given(Opt::Shuffle)) {
      if (!unstable_) return needs_unstable("flag", name_of(Opt::Shuffle));
      options_.shuffle = true;
    } else {
      options_.shuffle = unstable_ && env_.read(env_settings::kShuffle);
    }
    if (args_.given(Opt::ShuffleSeed)) {
      if (!unstable_) return needs_unstable("option", name_of(Opt::ShuffleSeed));
      auto seed = text::parse_u64(value(Opt::ShuffleSeed));
      if (!seed) return "argument for --shuffle-seed must be a number (error: " + seed.error().display() + ")";
      options_.shuffle_seed = seed.value();
    } else if (unstable_) {
      // Parsed only when no seed was given on the command line, so a bad setting cannot stop a run
      // that overrides it.
      auto seed = env_.read(env_settings::kShuffleSeed);
      if (!seed) return seed.error();
      options_.shuffle_seed = seed.value();
    }
    return std::nullopt;
  }

  // A bad value stops the runner, as the other settings do.
  Error engine_settings() {
    auto shard = env_settings::shard(env_);
    if (!shard) return shard.error();
    options_.shard = shard.value();
    // The pairs hold pointers, so the copies made by the loop still write into options_.
    for (auto [setting, target] : {std::pair{&env_settings::kShardStatusFile, &options_.shard_status_file},
                                   std::pair{&env_settings::kJunitFile, &options_.junit_file}}) {
      auto path = env_.read(*setting);
      if (!path) return path.error();
      *target = path.value();
    }
    // Without a JUnit file the form has no use, so it is left unparsed and a bad value there stops
    // nothing.
    if (!options_.junit_file) return std::nullopt;
    auto form = env_.read(env_settings::kJunitForm);
    if (!form) return form.error();
    options_.junit_form = form.value();
    return std::nullopt;
  }

  Error html_report() {
    auto path = env_.read(env_settings::kHtmlReport);
    if (!path) return path.error();
    options_.html_report = path.value();
    return std::nullopt;
  }

  Error threads() {
    if (!args_.given(Opt::TestThreads)) return std::nullopt;
    auto count = text::parse_usize(value(Opt::TestThreads));
    if (!count) return "argument for --test-threads must be a number > 0 (error: " + count.error().display() + ")";
    // Zero parses as a valid unsigned number, so it needs its own refusal.
    if (count.value() == 0) return "argument for --test-threads must not be 0";
    options_.thread_count = count.value();
    return std::nullopt;
  }

  Error color() {
    if (!args_.given(Opt::Color)) return std::nullopt;
    const std::string& text = value(Opt::Color);
    // The match is exact and case-sensitive: "always" is found, "Always" falls through to the
    // error.
    for (const auto& v : kColorValues) {
      if (v.text == text) {
        options_.color = v.mode;
        return std::nullopt;
      }
    }
    return "argument for --color must be auto, always, or never (was " + text + ")";
  }

  Error format() {
    if (!args_.given(Opt::Format)) {
      // --quiet counts only here, so an explicit --format wins over it.
      options_.format = args_.given(Opt::Quiet) ? ReportFormat::Terse : ReportFormat::Pretty;
      return std::nullopt;
    }
    const std::string& text = value(Opt::Format);
    for (const auto& v : kFormatValues) {
      if (v.text != text) continue;
      // An unstable name is recognised but refused, so "json" without -Z gets the gate's message
      // instead of the list of formats.
      if (v.unstable && !unstable_) return needs_unstable("format", v.text);
      options_.format = v.format;
      return std::nullopt;
    }
    return "argument for --format must be pretty, terse, json or junit (was " + text + ")";
  }

  const SplitArgs& args_;
  const EnvSnapshot& env_;
  bool unstable_ = false;
  RunOptions options_;
};

}  // namespace

ParseOutcome parse_run_options(std::span<const std::string> args, const EnvSnapshot& env) {
  auto split = split_args(args, parse_table());
  if (!split) return ParseError{split.error()};
  // Checked before Builder runs, so help is shown even beside a bad option value; an argument list
  // that cannot be split still fails first.
  if (split.value().given(Opt::Help)) {
    auto written = write_help(args.empty() ? std::string_view() : std::string_view(args[0]));
    if (!written) return RunnerStop("failed to write the help text: " + written.error().display());
    return HelpShown{};
  }
  // Builder keeps references to the split arguments and the environment, and both outlive this
  // temporary.
  auto built = Builder(split.value(), env).build();
  // The explicit return type is needed because the two alternatives would otherwise give the
  // lambda different return types.
  if (!built) return std::visit([](const auto& error) -> ParseOutcome { return error; }, built.error().what);
  // The write's result is dropped on purpose: a warning that cannot be written does not fail the
  // parse.
  if (built.value().log_file) (void)platform::write_all(platform::Stream::Out, "warning: `--logfile` is deprecated");
  return std::move(built).value();
}

}  // namespace runner
