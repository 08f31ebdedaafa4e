// Error codes of a POSIX system: errno values, strerror texts and their kinds.
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/errors/io_error.hpp"

namespace platform {
namespace {

using K = IoErrorKind;

// errno values with an obvious kind; every other code is Uncategorized.
constexpr std::pair<int, IoErrorKind> kErrnoKinds[] = {
    {ENOENT, K::NotFound},
    {EACCES, K::PermissionDenied},
    {EPERM, K::PermissionDenied},
    {ECONNREFUSED, K::ConnectionRefused},
    {ECONNRESET, K::ConnectionReset},
    {EHOSTUNREACH, K::HostUnreachable},
    {ENETUNREACH, K::NetworkUnreachable},
    {ECONNABORTED, K::ConnectionAborted},
    {ENOTCONN, K::NotConnected},
    {EADDRINUSE, K::AddrInUse},
    {EADDRNOTAVAIL, K::AddrNotAvailable},
    {ENETDOWN, K::NetworkDown},
    {EPIPE, K::BrokenPipe},
    {EEXIST, K::AlreadyExists},
    {EAGAIN, K::WouldBlock},
    {EWOULDBLOCK, K::WouldBlock},
    {ENOTDIR, K::NotADirectory},
    {EISDIR, K::IsADirectory},
    {ENOTEMPTY, K::DirectoryNotEmpty},
    {EROFS, K::ReadOnlyFilesystem},
    {ELOOP, K::FilesystemLoop},
    {ESTALE, K::StaleNetworkFileHandle},
    {EINVAL, K::InvalidInput},
    {ETIMEDOUT, K::TimedOut},
    {ENOSPC, K::StorageFull},
    {ESPIPE, K::NotSeekable},
    {EDQUOT, K::QuotaExceeded},
    {EFBIG, K::FileTooLarge},
    {EBUSY, K::ResourceBusy},
    {ETXTBSY, K::ExecutableFileBusy},
    {EDEADLK, K::Deadlock},
    {EXDEV, K::CrossesDevices},
    {EMLINK, K::TooManyLinks},
    {ENAMETOOLONG, K::InvalidFilename},
    {E2BIG, K::ArgumentListTooLong},
    {EINTR, K::Interrupted},
    {ENOSYS, K::Unsupported},
    {EOPNOTSUPP, K::Unsupported},
    {ENOMEM, K::OutOfMemory},
    {EINPROGRESS, K::InProgress},
};

// strerror_r comes in two shapes: GNU returns the text, XSI fills the buffer.
[[maybe_unused]] const char* message_of(const char* gnu_result, const char*) { return gnu_result; }
// Overload resolution on strerror_r's return type picks the matching helper, and the other stays
// unused. In this shape a nonzero result means failure, so the buffer is not relied on.
[[maybe_unused]] const char* message_of(int xsi_result, const char* buffer) {
  return xsi_result == 0 ? buffer : "Unknown error";
}

}  // namespace

// Reads errno at the moment of the call, so call it right after the failing function, before
// anything else can change errno.
IoError IoError::last_os_error() { return os(errno); }

std::string system_message(std::int32_t code) {
  std::array<char, 256> buffer{};
  // The GNU form may return a static string and leave the buffer untouched, so its result has to
  // be used rather than the buffer. The std::string is built before the buffer goes out of scope,
  // which matters when the pointer leads into it.
  return message_of(strerror_r(code, buffer.data(), buffer.size()), buffer.data());
}

// A linear scan where the first match wins. EAGAIN and EWOULDBLOCK are the same number on Linux,
// which is harmless here because both rows give WouldBlock, whereas a switch would reject the
// duplicate label.
IoErrorKind kind_of(std::int32_t code) {
  for (const auto& [value, kind] : kErrnoKinds)
    if (value == code) return kind;
  return IoErrorKind::Uncategorized;
}

}  // namespace platform
