// Every environment setting's parser, held against a plain reading of what
// each accepts. Input: one byte that picks the setting (bit 7: unset it),
// then its value; the shard settings take two values separated by a NUL.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "golden/workflow_settings.hpp"
#include "runner/cli/settings.hpp"
#include "test_support/setenv.hpp"
#include "text/utf8.hpp"

namespace {

namespace s = runner::settings;
namespace g = golden;
using Value = std::optional<std::string>;

// What the runner reads: a value that is not UTF-8 counts as absent.
Value as_read(const Value& v) { return v && text::is_valid_utf8(*v) ? v : std::nullopt; }

// Decimal digits after an optional '+', below 2^64.
std::optional<std::uint64_t> plain_u64(std::string_view v) {
  if (v.starts_with('+')) v.remove_prefix(1);
  if (v.empty()) return std::nullopt;
  unsigned __int128 n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
    if (n > UINT64_MAX) return std::nullopt;
  }
  return static_cast<std::uint64_t>(n);
}

std::string should_be(const char* name, std::string_view what, std::string_view value) {
  return std::string(name) + " should be " + std::string(what) + ", but is `" + std::string(value) + "`";
}

template <class R>
std::string stop_text(const R& r) {
  return r ? std::string("no stop") : r.error().message;
}

// A number setting: absent, or a value `accept` takes, else the stop text.
template <class R, class Accept>
void check_number(const char* name, const Value& v, const R& r, std::string_view what, Accept accept) {
  if (!v) return FUZZ_CHECK(r && !r.value(), name);
  const auto want = plain_u64(*v);
  if (want && accept(*want)) return FUZZ_CHECK(r && r.value() == want, *v);
  FUZZ_CHECK(!r && r.error().message == should_be(name, what, *v), *v + " -> " + stop_text(r));
}

// Seconds with a fraction: whole seconds (saturated) plus the first nine
// decimals; zero is refused.
std::optional<std::chrono::nanoseconds> plain_seconds(std::string_view v) {
  const auto dot = v.find('.');
  const std::string_view whole = v.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? "0" : v.substr(dot + 1);
  auto digits = [](std::string_view d) { return !d.empty() && d.find_first_not_of("0123456789") == d.npos; };
  if (!digits(whole) || !digits(fraction)) return std::nullopt;
  constexpr std::int64_t kMaxSeconds = std::chrono::nanoseconds::max().count() / 1'000'000'000 - 1;
  const std::string_view significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
  std::int64_t seconds = kMaxSeconds;
  if (significant.size() <= 18) seconds = std::min<std::int64_t>(kMaxSeconds, std::stoll("0" + std::string(significant)));
  std::string nine(fraction.substr(0, 9));
  nine.resize(9, '0');
  const std::int64_t total = seconds * 1'000'000'000 + std::stoll(nine);
  if (total == 0) return std::nullopt;
  return std::chrono::nanoseconds(total);
}

void check_timeout(const Value& v) {
  const auto r = s::positive_seconds(g::kToolTimeout);
  if (!v) return FUZZ_CHECK(r && !r.value(), "absent");
  const auto want = plain_seconds(*v);
  if (want) return FUZZ_CHECK(r && r.value() == want, *v);
  FUZZ_CHECK(!r && r.error().message == should_be(g::kToolTimeout, "a positive number of seconds", *v), *v);
}

void check_on_off(const char* name, const Value& v) {
  const auto r = s::on_off(name);
  if (!v || *v == "0") return FUZZ_CHECK(r && !r.value(), name);
  if (*v == "1") return FUZZ_CHECK(r && r.value(), name);
  FUZZ_CHECK(!r && r.error().message == should_be(name, "0 or 1", *v), *v);
}

void check_time_limits(const char* name, const Value& v) {
  const runner::TimeLimits fallback{std::chrono::seconds(1), std::chrono::seconds(2)};
  const auto r = s::time_limits(name, fallback);
  if (!v) return FUZZ_CHECK(r && r.value().warn == fallback.warn && r.value().critical == fallback.critical, name);
  const auto comma = v->find(',');
  std::optional<std::uint64_t> warn, critical;
  if (comma != std::string::npos) {
    warn = plain_u64(std::string_view(*v).substr(0, comma));
    critical = plain_u64(std::string_view(*v).substr(comma + 1));
  }
  if (!warn || !critical || *critical < *warn) return FUZZ_CHECK(!r, *v);
  auto nanos = [](std::uint64_t ms) {
    const unsigned __int128 ns = static_cast<unsigned __int128>(ms) * 1'000'000;
    constexpr auto kMax = std::chrono::nanoseconds::max().count();
    return std::chrono::nanoseconds(ns > static_cast<unsigned __int128>(kMax) ? kMax : static_cast<std::int64_t>(ns));
  };
  FUZZ_CHECK(r && r.value().warn == nanos(*warn) && r.value().critical == nanos(*critical), *v);
}

void check_shard(const Value& total, const Value& index) {
  const auto r = s::shard();
  if (!total && !index) return FUZZ_CHECK(r && !r.value(), "neither");
  const auto count = total ? plain_u64(*total) : std::nullopt;
  const auto position = index ? plain_u64(*index) : std::nullopt;
  if (count && *count > 0 && position && *position < *count)
    return FUZZ_CHECK(r && r.value() && r.value()->total == *count && r.value()->index == *position,
                      *total + " " + *index);
  FUZZ_CHECK(!r, total.value_or("-") + " " + index.value_or("-"));
}

void check_path(const char* name, const Value& raw, std::string_view what = "a file path") {
  const auto r = s::path(name, what);
  if (!raw) return FUZZ_CHECK(r && !r.value(), name);
  if (raw->empty()) return FUZZ_CHECK(!r && r.error().message == should_be(name, what, ""), name);
  FUZZ_CHECK(r && r.value() && r.value()->native() == *raw, *raw);
}

void check_retries(const Value& v) {
  const auto r = s::retries();
  if (!v) return FUZZ_CHECK(r && r.value() == 0, "absent");
  const auto want = plain_u64(*v);
  if (want) return FUZZ_CHECK(r && r.value() == *want, *v);
  FUZZ_CHECK(!r && r.error().message == should_be(s::kRetries, "a number", *v), *v + " -> " + stop_text(r));
}

void check_unused_goldens(const Value& v) {
  constexpr std::string_view kValues[] = {"warn", "fail"};
  const auto r = s::one_of(g::kUnusedGoldens, kValues);
  if (!v || *v == "warn" || *v == "fail") return FUZZ_CHECK(r && r.value() == v, v.value_or("-"));
  FUZZ_CHECK(!r && r.error().message == should_be(g::kUnusedGoldens, "warn or fail", *v), *v);
}

void set(const char* name, const Value& raw) {
  if (raw) setenv(name, raw->c_str(), 1);
  else unsetenv(name);
}

constexpr const char* kAll[] = {s::kUnstable,     s::kNoCapture,     s::kShuffle,       s::kShuffleSeed, s::kThreads,
                                s::kTimeUnit,     s::kTimeIntegration, s::kTimeDoctest, g::kBless,       g::kDiff,
                                g::kToolTimeout,  s::kTotalShards,   s::kShardIndex,    s::kShardStatusFile,
                                s::kJunitFile,    s::kMinStack,      s::kBacktrace,     g::kReview,      g::kActualDir,
                                g::kUnusedGoldens, s::kRetries};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  for (const char* name : kAll) unsetenv(name);
  const auto values = fuzz::pieces(fuzz::bytes_of(data + 1, size - 1), 3);  // a value holds no NUL
  const Value raw = data[0] & 0x80 ? Value() : Value(values[0]);
  const Value v = as_read(raw);
  const char* name = kAll[(data[0] & 0x7F) % std::size(kAll)];
  set(name, raw);

  if (name == s::kShardIndex || name == s::kTotalShards) {
    const Value other_raw = values.size() > 1 ? Value(values[1]) : Value();
    const char* other = name == s::kShardIndex ? s::kTotalShards : s::kShardIndex;
    set(other, other_raw);
    const Value total = as_read(name == s::kTotalShards ? raw : other_raw);
    const Value index = as_read(name == s::kShardIndex ? raw : other_raw);
    check_shard(total, index);
  } else if (name == s::kShuffleSeed) {
    check_number(name, v, s::shuffle_seed(), "a number", [](std::uint64_t) { return true; });
  } else if (name == s::kThreads) {
    check_number(name, v, s::thread_count(), "a positive integer", [](std::uint64_t n) { return n > 0; });
  } else if (name == s::kMinStack) {
    check_number(name, v, s::min_stack(), "a number of bytes", [](std::uint64_t) { return true; });
  } else if (name == g::kToolTimeout) {
    check_timeout(v);
  } else if (name == g::kBless || name == g::kDiff || name == g::kReview) {
    check_on_off(name, v);
  } else if (name == s::kTimeUnit || name == s::kTimeIntegration || name == s::kTimeDoctest) {
    check_time_limits(name, v);
  } else if (name == s::kShardStatusFile || name == s::kJunitFile) {
    check_path(name, raw);
  } else if (name == g::kActualDir) {
    check_path(name, raw, "a folder path");
  } else if (name == g::kUnusedGoldens) {
    check_unused_goldens(v);
  } else if (name == s::kRetries) {
    check_retries(v);
  } else if (name == s::kBacktrace) {
    const auto style = s::backtrace();
    const auto want = !v || *v == "0" ? s::BacktraceStyle::Off
                      : *v == "full"  ? s::BacktraceStyle::Full
                                      : s::BacktraceStyle::Short;
    FUZZ_CHECK(style == want, v.value_or("-"));
  } else {
    FUZZ_CHECK(s::switched_on(name) == (v && *v != "0"), v.value_or("-"));
  }
  // The golden settings stop on exactly what their parts stop on.
  constexpr std::string_view kUnusedValues[] = {"warn", "fail"};
  const auto golden = g::read_workflow_settings();
  const auto review = s::on_off(g::kReview), bless = s::on_off(g::kBless);
  const bool parts_ok = bless.ok() && s::on_off(g::kDiff).ok() && s::positive_seconds(g::kToolTimeout).ok() &&
                        s::path(g::kActualDir, "a folder path").ok() && s::one_of(g::kUnusedGoldens, kUnusedValues).ok() &&
                        review.ok() && !(review.value() && bless.value());
  FUZZ_CHECK(golden.ok() == parts_ok, v.value_or("-"));
  return 0;
}
