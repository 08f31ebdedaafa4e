#pragma once
// The environment the project's tests run the suites in: none of the
// variables that change what the runner, the golden suite or the synthetic
// suite does, whatever the shell that started the tests holds. A test sets
// what it tests on top.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// Their names: every setting golden_jux declares, and the variables of the
// synthetic suite's table.
const std::vector<std::string>& suite_variables();

// Environment changes: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// This process's environment without them, then `changes`, as NAME=VALUE
// entries for a child process.
std::vector<std::string> hermetic_environment(const EnvChanges& changes);

}  // namespace test_support
