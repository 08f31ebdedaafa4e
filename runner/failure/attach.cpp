#include "runner/failure/attach.hpp"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "runner/failure/capture.hpp"
#include "text/diff_marks.hpp"
#include "text/line_diff.hpp"

namespace runner {
namespace {

// The target that keeps attachments, or null.
CaptureTarget keeping_target() {
  CaptureTarget target = capture_target();
  return target && target->keeps_attachments() ? target : nullptr;
}

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where the diff's first `lines` lines, and no more than `bytes` bytes of
// whole lines, end (at least its first line).
std::size_t diff_cut(std::string_view diff, std::size_t lines, std::size_t bytes) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < lines && end < diff.size(); ++n) {
    const std::size_t feed = diff.find('\n', end);
    const std::size_t next = feed == std::string_view::npos ? diff.size() : feed + 1;
    if (next > bytes && end > 0) break;
    end = next;
  }
  return end;
}

}  // namespace

KeptText keep_text(std::string_view bytes, std::size_t limit) {
  std::size_t cut = std::min(limit, bytes.size());
  // Back to the start of the character that the limit falls into; UTF-8
  // has at most three continuation bytes, and ill-formed text is cut anywhere.
  std::size_t start = cut;
  while (start > 0 && cut - start < 3 && start < bytes.size() && continuation_byte(bytes[start])) --start;
  if (start < bytes.size() && !continuation_byte(bytes[start])) cut = start;
  return {std::string(bytes.substr(0, cut)), bytes.size()};
}

KeptComparison keep_comparison(const Comparison& compared) {
  KeptComparison kept{std::string(compared.title), std::string(compared.expected_label),
                      std::string(compared.expected_source), compared.values, {}, {}, {}, {}, 0};
  if (compared.values) {
    kept.expected = compared.expected;
    kept.actual = compared.actual;
    return kept;
  }
  const std::string_view name = compared.expected_source.empty() ? compared.expected_label : compared.expected_source;
  std::string diff = text::unified_diff(compared.expected, compared.actual, name, "actual");
  const std::size_t cut = diff_cut(diff, kKeptDiffLines, kKeptDiffBytes);
  const std::string_view rest = std::string_view(diff).substr(cut);
  kept.diff_lines_left_out = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n'));
  // Marked on the whole diff, so that a removed line keeps its pair's marks
  // even when the cut leaves out the added line.
  for (const text::DiffMark& mark : text::diff_marks(diff)) {
    if (mark.offset + mark.length > cut) break;
    kept.marks.push_back({mark.offset, mark.length, mark.added});
  }
  diff.resize(cut);
  diff.shrink_to_fit();
  kept.diff = std::move(diff);
  return kept;
}

void attach_comparison(const Comparison& compared) {
  const CaptureTarget target = keeping_target();
  if (!target) return;
  try {
    target->attach(keep_comparison(compared));
  } catch (const std::bad_alloc&) {
    // The check fails all the same; the report shows its message alone.
  }
}

void attach_output(std::string_view name, std::string_view bytes) {
  const CaptureTarget target = keeping_target();
  if (!target) return;
  try {
    target->attach(KeptOutput{std::string(name), keep_text(bytes, kKeptOutputBytes)});
  } catch (const std::bad_alloc&) {
  }
}

void label_test(std::string_view label) {
  if (const CaptureTarget target = keeping_target()) target->add_label(label);
}

}  // namespace runner
