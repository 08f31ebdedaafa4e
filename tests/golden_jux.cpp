// Placeholder entry point; replaced by the golden suite.
#include <string>
#include <vector>

#include "runner/runner.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  std::vector<runner::TestEntry> tests;
  runner::runner_entry(args, tests);
}
