#pragma once
// What every thread that start_thread makes runs, whatever the system.

#include <functional>
#include <string>

namespace platform {

// The part of a started thread's state that both systems keep alike.
struct ThreadStart {
  std::string name;
  std::function<void()> fn;
  bool failed = false;  // written by the thread, read after join
};

// The thread's life on the new thread: its name, then `fn`;
// an exception that leaves `fn` is noted in `failed`.
void run_thread(ThreadStart& start);

}  // namespace platform
