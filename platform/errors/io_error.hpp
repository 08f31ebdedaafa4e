#pragma once
// The error of every file-system and process operation, with the display
// and debug forms that failure messages show.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "platform/errors/io_error_kind.hpp"

namespace platform {

std::string_view kind_name(IoErrorKind kind);         // "NotFound"
std::string_view kind_description(IoErrorKind kind);  // "entity not found"

// An error value that an IoError can wrap.
class ErrorValue {
 public:
  virtual ~ErrorValue() = default;
  virtual std::string display() const = 0;
  virtual std::string debug() const = 0;
};

class IoError {
 public:
  static IoError os(std::int32_t code);
  static IoError last_os_error();  // from errno (GetLastError on Windows)
  static IoError from_kind(IoErrorKind kind);
  // `message` must outlive the error (a literal).
  static IoError with_message(IoErrorKind kind, const char* message);
  static IoError wrapped(IoErrorKind kind, std::shared_ptr<const ErrorValue> inner);
  static IoError wrapped_text(IoErrorKind kind, std::string text);

  IoErrorKind kind() const;
  std::optional<std::int32_t> os_code() const;

  std::string display() const;
  std::string debug() const;

 private:
  enum class Variant : std::uint8_t { Os, Kind, Message, Wrapped };
  Variant variant_ = Variant::Kind;
  IoErrorKind kind_ = IoErrorKind::Other;
  std::int32_t code_ = 0;
  const char* message_ = nullptr;
  std::shared_ptr<const ErrorValue> inner_;
};

// The temporary-directory facility's error: the path it tried and what it met.
class PathError final : public ErrorValue {
 public:
  PathError(std::filesystem::path path, IoError err) : path_(std::move(path)), err_(std::move(err)) {}
  const std::filesystem::path& path() const { return path_; }
  const IoError& err() const { return err_; }
  std::string display() const override;
  std::string debug() const override;

 private:
  std::filesystem::path path_;
  IoError err_;
};

// The OS's message text for an error code, and the kind it sorts into.
std::string system_message(std::int32_t code);
IoErrorKind kind_of(std::int32_t code);

// Operating-system results carry an IoError unless they say otherwise.
template <class T, class E = IoError>
using Result = base::Result<T, E>;
using Status = Result<void>;

}  // namespace platform
