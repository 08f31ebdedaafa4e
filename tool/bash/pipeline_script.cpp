/*
 * Reads a script from front to back through one shrinking view: each helper cuts off what it
 * matched, so the order of calls is the grammar. Any mismatch gives up on the whole script instead
 * of running part of it.
 */
#include "tool/bash/pipeline_script.hpp"

namespace bash_standin {
namespace {

bool take(std::string_view& s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// A word up to the next blank, or a single-quoted one.
std::optional<std::string> take_word(std::string_view& s) {
  std::string word;
  if (!s.starts_with('\'')) {
    const std::size_t end = s.find(' ');
    word = s.substr(0, end);
    s.remove_prefix(word.size());
    // Refuses characters bash would expand or treat as syntax, since they would be passed on
    // literally here.
    if (word.empty() || word.find_first_of("'\"\\$`;&|<>()*?[]{}~#\t\n") != std::string::npos) return std::nullopt;
    return word;
  }
  // Each round reads one quoted piece: 'it'\''s' gives it, then a quote, then s. A bare '' is a
  // valid empty word.
  while (take(s, "'")) {
    const std::size_t close = s.find('\'');
    if (close == std::string_view::npos) return std::nullopt;
    word += s.substr(0, close);
    s.remove_prefix(close + 1);
    if (!take(s, "\\'")) break;
    word += '\'';
  }
  if (!s.empty() && !s.starts_with(' ')) return std::nullopt;
  return word;
}

}  // namespace

std::optional<Pipeline> parse_pipeline(std::string_view script, const std::optional<std::string>& name) {
  Pipeline pipeline;
  if (!take(script, "echo '")) return std::nullopt;
  const std::size_t close = script.find('\'');
  if (close == std::string_view::npos) return std::nullopt;
  pipeline.input = std::string(script.substr(0, close)) + "\n";
  script.remove_prefix(close + 1);
  if (!take(script, " | ")) return std::nullopt;
  // Tried first because take_word refuses the double quote and the dollar sign.
  if (take(script, "\"$0\"")) {
    if (!name || (!script.empty() && !script.starts_with(' '))) return std::nullopt;
    pipeline.tool = *name;
  } else {
    auto tool = take_word(script);
    if (!tool) return std::nullopt;
    pipeline.tool = std::move(*tool);
  }
  // Exactly one blank goes before an argument; a doubled or trailing one leaves an empty word,
  // which fails.
  while (take(script, " ")) {
    auto arg = take_word(script);
    if (!arg) return std::nullopt;
    pipeline.args.push_back(std::move(*arg));
  }
  if (!script.empty()) return std::nullopt;
  return pipeline;
}

}  // namespace bash_standin
