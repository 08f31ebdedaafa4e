// Placeholder forms; replaced by the full implementation.
#include "platform/io_error.hpp"

#include <cerrno>
#include <cstring>

namespace platform {
std::string_view kind_name(IoErrorKind) { return "Other"; }
std::string_view kind_description(IoErrorKind) { return "other error"; }
IoError IoError::os(std::int32_t code) { IoError e; e.variant_ = Variant::Os; e.code_ = code; return e; }
// Reads errno, so call it straight after the failed system call: another library call in between,
// even a close, may overwrite the code.
IoError IoError::last_os_error() { return os(errno); }
IoError IoError::from_kind(IoErrorKind kind) { IoError e; e.kind_ = kind; return e; }
IoError IoError::with_message(IoErrorKind kind, const char* message) {
  IoError e; e.variant_ = Variant::Message; e.kind_ = kind; e.message_ = message; return e;
}
// Takes over the caller's reference to `inner`, so the wrapped value lives at least as long as
// this error.
IoError IoError::wrapped(IoErrorKind kind, std::shared_ptr<const ErrorValue> inner) {
  IoError e; e.variant_ = Variant::Wrapped; e.kind_ = kind; e.inner_ = std::move(inner); return e;
}
IoError IoError::wrapped_text(IoErrorKind kind, std::string) { return from_kind(kind); }
IoErrorKind IoError::kind() const { return kind_; }
// Only the Os variant carries a code; the others give nullopt, so a caller can tell "no code" from
// code 0.
std::optional<std::int32_t> IoError::os_code() const {
  if (variant_ == Variant::Os) return code_;
  return std::nullopt;
}
// strerror may reuse its buffer on the next call; returning a std::string copies the text out
// first.
std::string IoError::display() const { return variant_ == Variant::Os ? std::strerror(code_) : "error"; }
std::string IoError::debug() const { return display(); }
std::string PathError::display() const { return err_.display(); }
std::string PathError::debug() const { return err_.debug(); }
std::string system_message(std::int32_t code) { return std::strerror(code); }
IoErrorKind kind_of(std::int32_t) { return IoErrorKind::Uncategorized; }
}  // namespace platform
