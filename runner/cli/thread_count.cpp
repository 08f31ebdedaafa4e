/*
 * Settles how many tests run at once; when the option is given, the setting is not parsed, so a
 * bad value there stops nothing.
 */
#include "runner/cli/thread_count.hpp"

#include "platform/thread/cpu_count.hpp"
#include "runner/cli/env_settings.hpp"

namespace runner {

base::Result<std::size_t, RunnerStop> effective_thread_count(const RunOptions& options, const EnvSnapshot& env) {
  if (options.thread_count) return *options.thread_count;
  auto setting = env.read(env_settings::kThreads);
  if (!setting) return setting.error();
  if (setting.value()) return *setting.value();
  return platform::available_cpu_count().value_or(1);
}

}  // namespace runner
