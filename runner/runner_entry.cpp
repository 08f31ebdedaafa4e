// Placeholder: runs every selected test on its own named thread and writes a
// plain report; replaced by the full runner.
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/output.hpp"
#include "platform/thread_identity.hpp"
#include "runner/runner.hpp"
#include "runner/options.hpp"

namespace runner {
void runner_entry(std::span<const std::string> args, std::span<const TestEntry> tests) {
  auto parsed = parse_run_options(args);
  const RunOptions& options = std::get<RunOptions>(parsed);
  auto out = [](const std::string& s) { (void)platform::write_all(platform::Stream::Out, s); };
  std::size_t passed = 0, failed = 0, filtered = 0;
  std::string failures;
  std::vector<const TestEntry*> selected;
  for (const auto& t : tests) {
    bool keep = options.filters.empty();
    for (const auto& f : options.filters) keep = keep || t.name.find(f) != std::string_view::npos;
    if (keep) selected.push_back(&t); else ++filtered;
  }
  if (options.list) {
    for (auto* t : selected) out(std::string(t->name) + ": test\n");
    return;
  }
  out("\nrunning " + std::to_string(selected.size()) + " tests\n");
  for (auto* t : selected) {
    bool ok = true;
    auto buffer = std::make_shared<CaptureBuffer>();
    std::thread worker([&] {
      platform::set_current_thread_name(t->name);
      set_capture_target(buffer);
      try {
        if (t->body()) ok = false;
      } catch (const TestFailure&) {
        ok = false;
      }
      set_capture_target(nullptr);
    });
    worker.join();
    out("test " + std::string(t->name) + " ... " + (ok ? "ok" : "FAILED") + "\n");
    if (ok) ++passed; else { ++failed; failures += "---- " + std::string(t->name) + " stdout ----\n" + buffer->contents() + "\n"; }
  }
  if (failed) out("\nfailures:\n\n" + failures);
  out("\ntest result: " + std::string(failed ? "FAILED" : "ok") + ". " + std::to_string(passed) + " passed; " +
      std::to_string(failed) + " failed; 0 ignored; 0 measured; " + std::to_string(filtered) + " filtered out\n\n");
  if (failed) std::exit(101);
}
}  // namespace runner
