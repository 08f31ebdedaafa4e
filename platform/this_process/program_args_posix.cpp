/*
 * Copies the arguments, so the result does not depend on argv afterwards.
 */
#include "platform/this_process/program_args.hpp"

namespace platform {
std::vector<std::string> program_args(int argc, char** argv) { return {argv, argv + argc}; }
}  // namespace platform
