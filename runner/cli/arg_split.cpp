/*
 * Sorts a command line into values per option definition and free arguments, in one pass from left
 * to right. run() sends each element to the free list, to long_option or to cluster; both look
 * names up in the table and leave options with a value to take_value. That method may consume the
 * following element by moving the shared cursor next_. Repeats are checked only after the pass, so
 * a fault in an element is reported before a repeated option.
 */
#include "runner/cli/arg_split.hpp"

#include <optional>
#include <string_view>

namespace runner {
namespace {

using Error = std::string;

std::string quoted(std::string_view before, std::string_view name, std::string_view after) {
  std::string s(before);
  s += '\'';
  s += name;
  s += '\'';
  s += after;
  return s;
}

// Main names first, then the short names of definitions that also have a
// long one, so "h" finds help.
std::optional<std::size_t> lookup(std::span<const OptionDef> table, std::string_view name) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].main_name() == name) return i;
  // Definitions with only a short name were already covered above, where main_name() falls back to
  // it.
  for (std::size_t i = 0; i < table.size(); ++i)
    if (!table[i].long_name.empty() && !table[i].short_name.empty() && table[i].short_name == name) return i;
  return std::nullopt;
}

// Length in bytes of the character that starts `s`, so that a cluster is read
// by whole UTF-8 characters; a stray byte counts alone.
std::size_t char_length(std::string_view s) {
  // Needs a non-empty `s`, which the loop in cluster ensures.
  const auto lead = static_cast<unsigned char>(s[0]);
  const std::size_t want = lead >= 0xf0 && lead < 0xf8 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
  // Stops at the first byte that does not continue the character: 0xC3 0xA9 gives 2, but 0xC3
  // followed by 'a' gives 1.
  std::size_t n = 1;
  while (n < want && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xc0) == 0x80) ++n;
  return n;
}

class Splitter {
 public:
  Splitter(std::span<const std::string> args, std::span<const OptionDef> table) : args_(args), table_(table) {
    out_.values.resize(table.size());
  }

  base::Result<SplitArgs, Error> run() {
    for (next_ = 1; next_ < args_.size();) {
      const std::string& element = args_[next_++];
      if (element == "--") {
        while (next_ < args_.size()) out_.free.push_back(args_[next_++]);
        break;
      }
      std::optional<Error> error;
      // An empty element and a lone "-" count as free arguments.
      if (element.size() < 2 || element[0] != '-') out_.free.push_back(element);
      else if (element[1] == '-') error = long_option(std::string_view(element).substr(2));
      else error = cluster(std::string_view(element).substr(1));
      if (error) return std::move(*error);
    }
    for (std::size_t i = 0; i < table_.size(); ++i)
      if (table_[i].occurs == OptionDef::Occurs::Once && out_.values[i].size() > 1)
        return quoted("Option ", table_[i].main_name(), " given more than once");
    return std::move(out_);
  }

 private:
  std::optional<Error> long_option(std::string_view body) {
    const auto eq = body.find('=');
    // Without '=', eq is npos and the name is the whole body. "--color=" attaches an empty value,
    // which differs from none: the next element is then not taken.
    const std::string_view name = body.substr(0, eq);
    std::optional<std::string_view> attached;
    if (eq != std::string_view::npos) attached = body.substr(eq + 1);
    const auto index = lookup(table_, name);
    if (!index) return quoted("Unrecognized option: ", name, "");
    if (table_[*index].arg == OptionDef::Arg::None) {
      if (attached) return quoted("Option ", name, " does not take an argument");
      out_.values[*index].emplace_back();
      return std::nullopt;
    }
    return take_value(*index, name, attached);
  }

  std::optional<Error> cluster(std::string_view chars) {
    while (!chars.empty()) {
      const std::string_view name = chars.substr(0, char_length(chars));
      chars.remove_prefix(name.size());
      const auto index = lookup(table_, name);
      if (!index) return quoted("Unrecognized option: ", name, "");
      if (table_[*index].arg == OptionDef::Arg::None) {
        // One empty text per occurrence lets given() see the flag and the repeat check count it.
        out_.values[*index].emplace_back();
        continue;
      }
      // An option with a value ends the cluster: the rest is its value.
      std::optional<std::string_view> attached;
      // "-qZabc" records q and gives Z the value "abc"; with "-qZ" nothing is left, so the next
      // element becomes the value.
      if (!chars.empty()) attached = chars;
      return take_value(*index, name, attached);
    }
    return std::nullopt;
  }

  // The attached value, else the next element whatever it looks like.
  std::optional<Error> take_value(std::size_t index, std::string_view name, std::optional<std::string_view> attached) {
    if (attached) {
      out_.values[index].emplace_back(*attached);
    } else if (next_ < args_.size()) {
      out_.values[index].push_back(args_[next_++]);
    } else {
      return quoted("Argument to option ", name, " missing");
    }
    return std::nullopt;
  }

  std::span<const std::string> args_;
  std::span<const OptionDef> table_;
  std::size_t next_ = 1;
  SplitArgs out_;
};

}  // namespace

base::Result<SplitArgs, std::string> split_args(std::span<const std::string> args,
                                                    std::span<const OptionDef> table) {
  return Splitter(args, table).run();
}

}  // namespace runner
