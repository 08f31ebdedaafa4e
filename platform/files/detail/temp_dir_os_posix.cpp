/*
 * Answers the temporary-directory questions with environment, mkdir and getrandom.
 */
#include "platform/files/detail/temp_dir_os.hpp"

#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "platform/this_process/env.hpp"

namespace platform {

std::filesystem::path os_temp_dir() {
  auto tmpdir = env_var("TMPDIR");
  // An empty TMPDIR counts as unset.
  return tmpdir && !tmpdir->empty() ? std::filesystem::path(*tmpdir) : "/tmp";
}

// The umask narrows 0777; an existing path fails with EEXIST.
Status create_one_dir(const std::filesystem::path& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return {};
  return IoError::last_os_error();
}

// A short read counts as failure.
bool os_random(std::uint64_t& seed) { return ::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed); }

}  // namespace platform
