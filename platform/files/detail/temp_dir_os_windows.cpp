/*
 * Answers the temporary-directory questions through Win32 calls.
 */
#include "platform/files/detail/temp_dir_os.hpp"

#include <iterator>
#include <system_error>

#include "platform/windows_api.hpp"

namespace platform {

// GetTempPathW: TMP, TEMP, USERPROFILE or the Windows folder, in that order.
std::filesystem::path os_temp_dir() {
  wchar_t buffer[MAX_PATH + 2];
  DWORD n = ::GetTempPathW(static_cast<DWORD>(std::size(buffer)), buffer);
  // Zero means failure, and a count of at least the buffer size is the room needed, not a path
  // length; both fall back to the current directory.
  return n > 0 && n < std::size(buffer) ? std::filesystem::path(std::wstring(buffer, n)) : std::filesystem::path(L".");
}

// An existing path is an error, so success means this call made the directory.
Status create_one_dir(const std::filesystem::path& path) {
  if (::CreateDirectoryW(path.c_str(), nullptr)) return {};
  return IoError::last_os_error();
}

// RtlGenRandom, exported as SystemFunction036 by advapi32.
bool os_random(std::uint64_t& seed) {
  using GenRandom = BOOLEAN(WINAPI*)(PVOID, ULONG);
  HMODULE advapi = ::LoadLibraryW(L"advapi32.dll");
  if (advapi == nullptr) return false;
  auto gen = reinterpret_cast<GenRandom>(reinterpret_cast<void*>(::GetProcAddress(advapi, "SystemFunction036")));
  return gen != nullptr && gen(&seed, sizeof seed);
}

}  // namespace platform
