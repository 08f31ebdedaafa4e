#pragma once
// Splits an argument list into options and free arguments by an option
// table. Values stay raw text; what they mean is the caller's business.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "runner/cli/option_table.hpp"

namespace runner {

struct SplitArgs {
  // Per definition, in table order: its values in command-line order. A flag
  // holds one empty text per occurrence.
  std::vector<std::vector<std::string>> values;
  std::vector<std::string> free;

  bool given(Opt opt) const { return !values[static_cast<std::size_t>(opt)].empty(); }
  const std::vector<std::string>& of(Opt opt) const { return values[static_cast<std::size_t>(opt)]; }
};

// The first element is the program name. The error is the first fault from
// the left, else the first definition (in table order) given too often.
base::Result<SplitArgs, std::string> split_args(std::span<const std::string> args,
                                                    std::span<const OptionDef> table);

}  // namespace runner
