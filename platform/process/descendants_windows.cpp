#include "platform/process/descendants.hpp"

namespace platform {

// Every tool run's job object holds all that it starts, and ending the jobs
// (or closing them, at the latest when this process ends) ends the trees.
void adopt_orphaned_descendants() {}

void end_descendants() noexcept {}

}  // namespace platform
