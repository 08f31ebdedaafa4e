#pragma once
// What posix_spawn is told about a tool besides its program, arguments and
// environment: its standard streams, signals and process group.

#include <signal.h>
#include <spawn.h>

namespace platform {

class SpawnSetup {
 public:
  SpawnSetup() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attr_);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // The child gets the three handles as 0, 1 and 2 (a missing one stays
  // missing) and nothing else, every signal at its default disposition and
  // nothing blocked, whatever the suite itself ignores, blocks or holds
  // open. It leads a process group of its own, so that everything it starts
  // can be signalled at once. It starts in `working_dir` unless that is
  // empty. A missing handle is -1.
  int prepare(int in, int out, int err, const char* working_dir) {
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    if (int rc = ::posix_spawnattr_setsigdefault(&attr_, &all)) return rc;
    if (int rc = ::posix_spawnattr_setsigmask(&attr_, &none)) return rc;
    if (int rc = ::posix_spawnattr_setpgroup(&attr_, 0)) return rc;
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP;
    if (int rc = ::posix_spawnattr_setflags(&attr_, flags)) return rc;
    int target = 0;
    for (int fd : {in, out, err}) {
      if (fd >= 0) {
        if (int rc = ::posix_spawn_file_actions_adddup2(&actions_, fd, target)) return rc;
      }
      ++target;
    }
    if (int rc = ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3)) return rc;
    if (*working_dir == '\0') return 0;
    return ::posix_spawn_file_actions_addchdir_np(&actions_, working_dir);
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

}  // namespace platform
