/*
 * Builds I/O errors and turns them into text. Each factory records a variant and fills in the
 * fields that variant uses; the readers then choose by variant which fields to look at. An error
 * made from a system code keeps just the number, and its kind and message are looked up again on
 * each call. Fixed names and descriptions come from a table indexed by kind, while a wrapped error
 * passes display and debug on to its inner value.
 */
#include "platform/errors/io_error.hpp"

#include <array>

#include "text/debug_form.hpp"

namespace platform {
namespace {

struct KindText {
  std::string_view name;
  std::string_view description;
};

// Indexed by IoErrorKind; the order is that of the enumeration.
constexpr std::array<KindText, kIoErrorKindCount> kKindTexts{{
    {"NotFound", "entity not found"},
    {"PermissionDenied", "permission denied"},
    {"ConnectionRefused", "connection refused"},
    {"ConnectionReset", "connection reset"},
    {"HostUnreachable", "host unreachable"},
    {"NetworkUnreachable", "network unreachable"},
    {"ConnectionAborted", "connection aborted"},
    {"NotConnected", "not connected"},
    {"AddrInUse", "address in use"},
    {"AddrNotAvailable", "address not available"},
    {"NetworkDown", "network down"},
    {"BrokenPipe", "broken pipe"},
    {"AlreadyExists", "entity already exists"},
    {"WouldBlock", "operation would block"},
    {"NotADirectory", "not a directory"},
    {"IsADirectory", "is a directory"},
    {"DirectoryNotEmpty", "directory not empty"},
    {"ReadOnlyFilesystem", "read-only filesystem or storage medium"},
    {"FilesystemLoop", "filesystem loop or indirection limit (e.g. symlink loop)"},
    {"StaleNetworkFileHandle", "stale network file handle"},
    {"InvalidInput", "invalid input parameter"},
    {"InvalidData", "invalid data"},
    {"TimedOut", "timed out"},
    {"WriteZero", "write zero"},
    {"StorageFull", "no storage space"},
    {"NotSeekable", "seek on unseekable file"},
    {"QuotaExceeded", "quota exceeded"},
    {"FileTooLarge", "file too large"},
    {"ResourceBusy", "resource busy"},
    {"ExecutableFileBusy", "executable file busy"},
    {"Deadlock", "deadlock"},
    {"CrossesDevices", "cross-device link or rename"},
    {"TooManyLinks", "too many links"},
    {"InvalidFilename", "invalid filename"},
    {"ArgumentListTooLong", "argument list too long"},
    {"Interrupted", "operation interrupted"},
    {"Unsupported", "unsupported"},
    {"UnexpectedEof", "unexpected end of file"},
    {"OutOfMemory", "out of memory"},
    {"InProgress", "in progress"},
    {"Other", "other error"},
    {"Uncategorized", "uncategorized error"},
}};
// Ties the count to the last enumerator: Uncategorized is 41, so the count must be 42. It does not
// compare the rows with the enumeration, so a new kind needs its row at the same position by hand.
static_assert(static_cast<int>(IoErrorKind::Uncategorized) + 1 == kIoErrorKindCount);

// The index is not checked, so `kind` must be one of the enumerators.
const KindText& texts(IoErrorKind kind) { return kKindTexts[static_cast<std::size_t>(kind)]; }

// The inner error of IoError::wrapped_text.
class TextError final : public ErrorValue {
 public:
  explicit TextError(std::string text) : text_(std::move(text)) {}
  std::string display() const override { return text_; }
  std::string debug() const override { return text::debug_text(text_); }

 private:
  std::string text_;
};

}  // namespace

std::string_view kind_name(IoErrorKind kind) { return texts(kind).name; }
std::string_view kind_description(IoErrorKind kind) { return texts(kind).description; }

// kind_ keeps its default, Other, here; the real kind has to be read through kind(), which derives
// it from the code.
IoError IoError::os(std::int32_t code) {
  IoError e;
  e.variant_ = Variant::Os;
  e.code_ = code;
  return e;
}

IoError IoError::from_kind(IoErrorKind kind) {
  IoError e;
  e.variant_ = Variant::Kind;
  e.kind_ = kind;
  return e;
}

// Stores the pointer, not the text. It must not be null, since display() builds a string from it.
IoError IoError::with_message(IoErrorKind kind, const char* message) {
  IoError e;
  e.variant_ = Variant::Message;
  e.kind_ = kind;
  e.message_ = message;
  return e;
}

// `inner` must not be null, as display() and debug() dereference it unchecked. Copies of the error
// share the one inner value.
IoError IoError::wrapped(IoErrorKind kind, std::shared_ptr<const ErrorValue> inner) {
  IoError e;
  e.variant_ = Variant::Wrapped;
  e.kind_ = kind;
  e.inner_ = std::move(inner);
  return e;
}

IoError IoError::wrapped_text(IoErrorKind kind, std::string text) {
  return wrapped(kind, std::make_shared<const TextError>(std::move(text)));
}

IoErrorKind IoError::kind() const { return variant_ == Variant::Os ? kind_of(code_) : kind_; }

// Codes exist for the Os variant alone; a kind given directly never maps back to a number.
std::optional<std::int32_t> IoError::os_code() const {
  if (variant_ == Variant::Os) return code_;
  return std::nullopt;
}

// With code 2 on Linux this reads "No such file or directory (os error 2)", and
// from_kind(NotFound) reads "entity not found". A wrapped error shows its inner text without
// naming its own kind.
std::string IoError::display() const {
  switch (variant_) {
    case Variant::Os:
      return system_message(code_) + " (os error " + std::to_string(code_) + ")";
    case Variant::Kind:
      return std::string(kind_description(kind_));
    case Variant::Message:
      return message_;
    case Variant::Wrapped:
      return inner_->display();
  }
  // Reached by none of the four variants; a variant added without a case would come out as an
  // empty string.
  return {};
}

std::string IoError::debug() const {
  // Goes through kind(), not kind_, so that an Os error shows the kind of its code.
  const std::string name(kind_name(kind()));
  switch (variant_) {
    case Variant::Os:
      return "Os { code: " + std::to_string(code_) + ", kind: " + name +
             ", message: " + text::debug_text(system_message(code_)) + " }";
    // For example, from_kind(TimedOut) gives "Kind(TimedOut)".
    case Variant::Kind:
      return "Kind(" + name + ")";
    case Variant::Message:
      return "Error { kind: " + name + ", message: " + text::debug_text(message_) + " }";
    case Variant::Wrapped:
      return "Custom { kind: " + name + ", error: " + inner_->debug() + " }";
  }
  return {};
}

// The inner error comes first, then the path, so the system's message leads the line.
std::string PathError::display() const { return err_.display() + " at path " + text::debug_path(path_); }

std::string PathError::debug() const {
  return "PathError { path: " + text::debug_path(path_) + ", err: " + err_.debug() + " }";
}

}  // namespace platform
