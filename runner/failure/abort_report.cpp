#include "runner/failure/abort_report.hpp"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "platform/compiler.hpp"
#include "platform/console/output.hpp"
#include "platform/crash/backtrace.hpp"
#include "platform/thread/thread_identity.hpp"
#include "runner/failure/body_frame.hpp"
#include "runner/failure/capture.hpp"

namespace runner {
namespace {

constexpr std::string_view kHint = "note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure\n";
constexpr std::string_view kShortNote =
    "note: frames outside the test body are left out; set JUX_BACKTRACE=full to show them all\n";
constexpr std::size_t kReportBuffer = 512;

using env_settings::BacktraceStyle;

// Never destroyed: the end of a run keeps it locked until the process ends.
std::timed_mutex& g_report_lock = *new std::timed_mutex;

// A report stuck on a full standard error must not hold up the end of a run.
constexpr std::chrono::seconds kSilenceWait{2};
std::atomic<bool> g_first_failure{true};
std::atomic<BacktraceStyle> g_backtrace{BacktraceStyle::Off};

// Where a report goes: the thread's capture buffer, or standard error.
// Write errors are ignored.
class Sink {
 public:
  Sink() : target_(capture_target()) {}
  void write(std::string_view bytes) const {
    if (target_) target_->append(bytes);
    else (void)platform::write_all(platform::Stream::Err, bytes);
  }
  void reserve_more(std::size_t more) const {
    if (target_) target_->reserve_more(more);
  }
  const CaptureTarget& target() const { return target_; }

 private:
  CaptureTarget target_;
};

// The header's pieces around its message: "\nthread '<name>' (<id>)
// panicked at <file>:<line>:<col>:\n", the message, "\n".
class HeaderPieces {
 public:
  HeaderPieces(const SourceLocation& where, std::string_view message)
      : name_(platform::current_thread_name()),
        id_(std::to_string(platform::current_thread_id())),
        line_(std::to_string(where.line)),
        column_(std::to_string(where.column)),
        pieces_{"\nthread '", name_, "' (", id_, ") panicked at ", where.file, ":", line_, ":", column_, ":\n",
                message,      "\n"} {}
  HeaderPieces(const HeaderPieces&) = delete;  // the pieces view its own strings
  HeaderPieces& operator=(const HeaderPieces&) = delete;
  static constexpr std::size_t kMessage = 11;  // the message's place among the pieces
  std::span<const std::string_view> all() const { return pieces_; }
  std::span<const std::string_view> before_message() const { return all().first(kMessage); }

 private:
  std::string name_, id_, line_, column_;
  std::string_view pieces_[kMessage + 2];
};

// `then`: how many bytes will follow the header, to make room for at once.
void write_header(const Sink& sink, const SourceLocation& where, std::string_view message, std::size_t then) {
  const HeaderPieces header(where, message);
  const std::span<const std::string_view> pieces = header.all();
  std::size_t total = then;
  for (std::string_view piece : pieces) total += piece.size();
  sink.reserve_more(total);
  std::array<char, kReportBuffer> buffer;
  std::size_t used = 0;
  for (std::string_view piece : pieces) {
    if (piece.size() > buffer.size() - used) {
      // Too long for one write: the pieces go out one by one.
      for (std::string_view p : pieces) sink.write(p);
      return;
    }
    if (!piece.empty()) std::memcpy(buffer.data() + used, piece.data(), piece.size());  // an empty view may hold null
    used += piece.size();
  }
  sink.write(std::string_view(buffer.data(), used));
}

std::string format_frame(std::size_t index, const platform::StackFrame& frame) {
  std::string out = std::to_string(index);
  out.insert(0, out.size() < 4 ? 4 - out.size() : 0, ' ');
  out += ": ";
  out += frame.function.empty() ? "<unknown>" : frame.function;
  out += '\n';
  if (!frame.module.empty()) {
    char offset[32];
    std::snprintf(offset, sizeof offset, " +0x%zx", static_cast<std::size_t>(frame.module_offset));
    out.append("             at ").append(frame.module).append(offset).append("\n");
  }
  return out;
}

// The stack below the report machinery; in the short form only the frames
// above the body's own frame, when the thread runs a body.
JUX_NOINLINE void write_stack(const Sink& sink, BacktraceStyle setting) {
  // Leaves out write_stack and write_abort_report.
  std::vector<platform::StackFrame> frames = platform::capture_stack(2);
  std::string out = "stack backtrace:\n";
  std::size_t index = 0;
  for (const auto& frame : frames) {
    if (setting == BacktraceStyle::Short && is_body_frame(frame.symbol_start)) break;
    out += format_frame(index++, frame);
  }
  if (setting == BacktraceStyle::Short) out += kShortNote;
  sink.write(out);
}

}  // namespace

void use_backtrace_style(BacktraceStyle style) { g_backtrace.store(style); }

void silence_abort_reports() { (void)g_report_lock.try_lock_for(kSilenceWait); }  // never unlocked

JUX_NOINLINE void write_abort_report(const SourceLocation& where, std::string_view message, std::size_t then) {
  const Sink sink;
  const BacktraceStyle setting = g_backtrace.load();
  std::lock_guard lock(g_report_lock);
  write_header(sink, where, message, then + kHint.size());
  if (setting == BacktraceStyle::Off) {
    if (g_first_failure.exchange(false)) sink.write(kHint);
  } else {
    write_stack(sink, setting);
  }
}

JUX_NOINLINE std::optional<CapturedSpan> write_abort_report(const SourceLocation& where, const MadeMessage& message,
                                                            std::size_t then) {
  const Sink sink;
  if (!sink.target()) return std::nullopt;
  const BacktraceStyle setting = g_backtrace.load();
  std::lock_guard lock(g_report_lock);
  const HeaderPieces header(where, {});
  std::string before;
  for (std::string_view piece : header.before_message()) before += piece;
  sink.reserve_more(before.size() + message.size + 1 + then + kHint.size());
  const CapturedSpan made = sink.target()->append_made(before, message, "\n");
  // As above: write_stack leaves out the frames of itself and its caller.
  if (setting == BacktraceStyle::Off) {
    if (g_first_failure.exchange(false)) sink.write(kHint);
  } else {
    write_stack(sink, setting);
  }
  return made;
}

}  // namespace runner
