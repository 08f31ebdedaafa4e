#pragma once
// The process-wide hooks of a capturing run.

namespace runner {

// Routes the standard streams through the capture targets, lets threads
// started by runner::spawn_thread inherit their parent's target, and makes
// a failure that ends the process show the failing thread's captured output
// before the runtime's own report.
void install_capture_hooks();

// Puts the runtime's own termination handling back in force.
void remove_failure_hook();

}  // namespace runner
