#include "platform/crash/detail/crash_report_text.hpp"

#include <algorithm>
#include <cstring>

#include "platform/crash/detail/stderr_raw.hpp"

namespace platform {
namespace {

// The report, gathered in a buffer of the process's and written when full
// or done. Not on the stack: a thread that overflowed its stack has little
// left (under Wine less than 2 KiB, whatever guarantee was asked for).
class ReportText {
 public:
  ~ReportText() { flush(); }
  void add(std::string_view text) {
    while (!text.empty()) {
      if (used_ == sizeof bytes_) flush();
      std::size_t n = std::min(text.size(), sizeof bytes_ - used_);
      std::memcpy(bytes_ + used_, text.data(), n);
      used_ += n;
      text.remove_prefix(n);
    }
  }
  void add_decimal(std::uint32_t value) {
    char digits[10];
    std::size_t n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (n > 0) add(std::string_view(&digits[--n], 1));
  }
  void add_hex(std::uint32_t value) {
    char digits[10] = {'0', 'x'};
    for (int i = 0; i < 8; ++i) digits[2 + i] = "0123456789abcdef"[(value >> (28 - 4 * i)) & 0xf];
    add(std::string_view(digits, sizeof digits));
  }
  void flush() {
    write_stderr_raw(std::string_view(bytes_, used_));
    used_ = 0;
  }

 private:
  static char bytes_[1024];
  std::size_t used_ = 0;
};

char ReportText::bytes_[1024];

}  // namespace

void write_crash_report(std::string_view thread, std::string_view fault, std::uint32_t code, bool hex) noexcept {
  ReportText report;
  report.add("\nthread '");
  report.add(thread);
  if (fault.empty()) {
    report.add("' has overflowed its stack\n");
  } else {
    report.add("' received a fatal signal: ");
    report.add(fault);
    report.add(" (");
    if (hex) {
      report.add_hex(code);
    } else {
      report.add_decimal(code);
    }
    report.add(")\n");
  }
  report.add("fatal error: the test run is aborted\n");
}

}  // namespace platform
