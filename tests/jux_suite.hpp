#pragma once
// What the golden workflow needs to know of jux: where its golden files and
// its build's executable are, the environment that points its home and
// state root into a sandbox home, and the host assistant's settings file
// that every sandbox home starts with.

#include <filesystem>
#include <string>
#include <string_view>

#include "golden/suite_description.hpp"

namespace jux {

// The suite of the project tree at `root`.
golden::SuiteDescription jux_suite(const std::filesystem::path& root);

// .claude/settings.json, naming the tool at `slashed_tool`.
std::string settings_text(std::string_view slashed_tool);

}  // namespace jux
