// Stands in for bash where the tests cannot start the machine's own (a
// Windows build run under Wine): `bash -c SCRIPT [NAME]` for the one
// pipeline form the golden suite writes. The tool gets the echoed text on its standard
// input, shares this program's output and error, and its exit status is
// this program's.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/stdio_mode.hpp"
#include "platform/process/process.hpp"
#include "platform/this_process/program_args.hpp"
#include "tool/bash/pipeline_script.hpp"

int main(int argc, char** argv) {
  platform::use_binary_stdio();
  const std::vector<std::string> args = platform::program_args(argc, argv);
  if ((args.size() != 3 && args.size() != 4) || args[1] != "-c") {
    std::cerr << "bash: only -c SCRIPT [NAME] is supported\n";
    return 2;
  }
  const auto pipeline =
      bash_standin::parse_pipeline(args[2], args.size() == 4 ? std::optional<std::string>(args[3]) : std::nullopt);
  if (!pipeline) {
    std::cerr << "bash: unsupported script: " << args[2] << '\n';
    return 2;
  }
  const platform::Command command{.program = pipeline->tool, .args = pipeline->args};
  const auto status = platform::run_with_input(command, pipeline->input);
  if (!status) {
    std::cerr << "bash: " << pipeline->tool << ": " << status.error().display() << '\n';
    return 127;
  }
  return status.value().code.value_or(1);
}
