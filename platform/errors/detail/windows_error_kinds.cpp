/*
 * Sorts Windows error codes into IoErrorKind values with a binary search over a constant table.
 * The table's order is checked while compiling, so a misplaced or repeated code stops the build
 * rather than making lookups miss. The same rows are also handed out as a span, which stays valid
 * for the whole run because the table is static.
 */
#include "platform/errors/detail/windows_error_kinds.hpp"

#include <algorithm>

namespace platform {
namespace {

using K = IoErrorKind;

constexpr WindowsErrorKind kTable[] = {
    {2, K::NotFound},            {3, K::NotFound},
    {5, K::PermissionDenied},    {8, K::OutOfMemory},
    {14, K::OutOfMemory},        {15, K::NotFound},
    {17, K::CrossesDevices},     {19, K::ReadOnlyFilesystem},
    {39, K::StorageFull},        {53, K::NotFound},
    {67, K::NotFound},           {80, K::AlreadyExists},
    {87, K::InvalidInput},       {109, K::BrokenPipe},
    {112, K::StorageFull},       {120, K::Unsupported},
    {121, K::TimedOut},          {123, K::InvalidFilename},
    {132, K::NotSeekable},       {145, K::DirectoryNotEmpty},
    {161, K::InvalidFilename},   {170, K::ResourceBusy},
    {183, K::AlreadyExists},     {206, K::InvalidFilename},
    {223, K::FileTooLarge},      {232, K::BrokenPipe},
    {258, K::TimedOut},          {267, K::NotADirectory},
    {336, K::IsADirectory},      {594, K::TimedOut},
    {995, K::TimedOut},          {1053, K::TimedOut},
    {1121, K::TimedOut},         {1131, K::Deadlock},
    {1142, K::TooManyLinks},     {1231, K::NetworkUnreachable},
    {1232, K::HostUnreachable},  {1295, K::QuotaExceeded},
    {1460, K::TimedOut},         {1921, K::FilesystemLoop},
    {5910, K::TimedOut},         {7012, K::TimedOut},
    {7040, K::TimedOut},         {8014, K::TimedOut},
    {8226, K::TimedOut},         {9705, K::TimedOut},
    {10013, K::PermissionDenied}, {10022, K::InvalidInput},
    {10035, K::WouldBlock},      {10048, K::AddrInUse},
    {10049, K::AddrNotAvailable}, {10050, K::NetworkDown},
    {10051, K::NetworkUnreachable}, {10053, K::ConnectionAborted},
    {10054, K::ConnectionReset}, {10057, K::NotConnected},
    {10060, K::TimedOut},        {10061, K::ConnectionRefused},
    {10065, K::HostUnreachable}, {10069, K::QuotaExceeded},
    {13805, K::TimedOut},        {15402, K::TimedOut},
    {15403, K::TimedOut},
};

// Compares each row with the one before it; >= rejects equal codes too, so a code has exactly one
// kind.
constexpr bool sorted_by_code() {
  for (std::size_t i = 1; i < std::size(kTable); ++i)
    if (kTable[i - 1].code >= kTable[i].code) return false;
  return true;
}
static_assert(sorted_by_code(), "binary search needs the table sorted by code");

}  // namespace

std::span<const WindowsErrorKind> windows_error_kinds() { return kTable; }

IoErrorKind windows_error_kind(std::int32_t code) {
  // Finds the first row whose code is not below the one asked for. Code 5 lands on its own row and
  // gives PermissionDenied; code 4 also lands on row 5.
  const auto* it = std::lower_bound(std::begin(kTable), std::end(kTable), code,
                                    [](const WindowsErrorKind& e, std::int32_t c) { return e.code < c; });
  // The end test must come first: a code above 15403 yields the end pointer, which may not be
  // read. The equality test then turns a near miss, such as 4 landing on 5, into Uncategorized.
  return it != std::end(kTable) && it->code == code ? it->kind : IoErrorKind::Uncategorized;
}

}  // namespace platform
