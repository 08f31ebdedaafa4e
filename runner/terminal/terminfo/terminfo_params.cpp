#include "runner/terminal/terminfo/terminfo_params.hpp"

#include <cstdio>
#include <optional>
#include <vector>

namespace runner {
namespace {

constexpr std::size_t kParamCount = 9;
// tparm's stack depth; no description comes near it.
constexpr std::size_t kStackLimit = 20;
// A width or precision above this drops the whole format, as in tparm.
constexpr int kMaxWidth = 10000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// Arithmetic on the stack wraps around at 32 bits.
std::int32_t wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

struct Format {
  std::string flags;  // printf flags, width and precision, without '%'
  std::size_t width = 0;
  std::size_t precision = 0;
  bool has_precision = false;
  bool left = false;
};

// Reads "[[:]flags][width[.precision]]" from `pos` on; returns the position
// of the operator. A '-' is a flag only after ':', else it is subtraction;
// '+' is always addition.
std::size_t parse_format(std::string_view s, std::size_t pos, Format& f) {
  bool allow_minus = false;
  bool dot = false;
  bool bad = false;
  int value = 0;
  int width = 0;
  for (; pos < s.size(); ++pos) {
    const char c = s[pos];
    if (c == 'c' || c == 'd' || c == 'o' || c == 'x' || c == 'X' || c == 's') break;
    if (c == '.') {
      if (dot) bad = true;
      dot = true;
      width = value;
      value = 0;
    } else if (c == ':') {
      allow_minus = true;
      continue;
    } else if (c == '-') {
      if (!allow_minus) break;
      f.left = true;
    } else if (is_digit(c)) {
      if (!bad) value = value * 10 + (c - '0');
      if (value > kMaxWidth) bad = true;
    } else if (c != '#' && c != ' ') {
      break;
    }
    f.flags += c;
  }
  if (bad) {
    f = Format{};
    return pos;
  }
  if (dot) {
    f.has_precision = true;
    f.precision = static_cast<std::size_t>(value);
    f.width = static_cast<std::size_t>(width);
  } else {
    f.width = static_cast<std::size_t>(value);
  }
  return pos;
}

// A capability that names no parameter (%p1..%p9) is a termcap-style one:
// its parameters stand on the stack before it runs, the first on top. How
// many (at most two) follows from the operators that would otherwise take
// from an empty stack, counted as tparm counts them.
std::optional<std::size_t> termcap_param_count(std::string_view s) {
  int level = -1;
  std::size_t count = 0;
  const auto take = [&] {
    if (level < 0 && count < 2) ++count;
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') continue;
    Format f;
    i = parse_format(s, i + 1, f);
    if (i >= s.size()) break;
    switch (s[i]) {
      case 'd': case 'o': case 'x': case 'X': case 'c':
        take();
        --level;
        break;
      case 's': case 'l': case '!': case '~':
        take();
        break;
      case 'p':
        if (++i < s.size() && s[i] >= '1' && s[i] <= '9') return std::nullopt;
        if (i < s.size() && s[i] == '0') ++level;
        break;
      case 'P':
        ++i;
        break;
      case 'g':
        ++level;
        ++i;
        break;
      case '\'':
        ++level;
        i += 2;
        break;
      case '{':
        ++level;
        while (i + 1 < s.size() && is_digit(s[i + 1])) ++i;
        ++i;
        break;
      case '+': case '-': case '*': case '/': case 'm': case '&': case '|': case '^':
      case '=': case '<': case '>': case 'A': case 'O':
        take();
        --level;
        break;
    }
  }
  return count;
}

std::string format_number(const Format& f, char conversion, std::int32_t n) {
  const std::string printf_format = "%" + f.flags + conversion;
  // The printf format holds only flags, digits and '.', checked above.
  const auto print = [&](char* buf, std::size_t size) {
    if (conversion == 'd') return std::snprintf(buf, size, printf_format.c_str(), static_cast<int>(n));
    return std::snprintf(buf, size, printf_format.c_str(), static_cast<unsigned>(n));
  };
  const int len = print(nullptr, 0);
  if (len <= 0) return {};
  std::string out(static_cast<std::size_t>(len), '\0');
  print(out.data(), out.size() + 1);
  return out;
}

// printf's %s on bytes: precision cuts, width pads with spaces.
std::string format_text(const Format& f, std::string_view text) {
  if (f.has_precision && text.size() > f.precision) text = text.substr(0, f.precision);
  std::string pad(f.width > text.size() ? f.width - text.size() : 0, ' ');
  return f.left ? std::string(text) + pad : pad + std::string(text);
}

// A stack entry or parameter: a number or a text.
struct Value {
  std::int32_t number = 0;
  std::string text;
  bool is_text = false;
};

class Machine {
 public:
  Machine(std::span<const TerminfoParam> params, StaticVariables& statics) : statics_(statics) {
    for (std::size_t i = 0; i < params.size() && i < kParamCount; ++i) {
      if (const auto* text = std::get_if<std::string>(&params[i])) {
        params_[i].text = *text;
        params_[i].is_text = true;
      } else {
        params_[i].number = std::get<std::int32_t>(params[i]);
      }
    }
  }

  platform::Result<std::string> run(std::string_view s);

  // Termcap style: the first `count` parameters on the stack, the first on
  // top; the others are 0.
  void preload(std::size_t count) {
    termcap_ = true;
    for (std::size_t k = count; k < kParamCount; ++k) params_[k] = Value{};
    for (std::size_t k = count; k-- > 0;) stack_.push_back(params_[k]);
  }

 private:
  bool push(const Value& v) {
    if (stack_.size() >= kStackLimit) return fail("stack is full");
    stack_.push_back(v);
    return true;
  }
  bool push(std::int32_t n) { return push(Value{n}); }
  // Each pop gives false on an empty stack (and records the error).
  bool pop(Value& out) {
    if (stack_.empty()) return fail("stack is empty");
    out = std::move(stack_.back());
    stack_.pop_back();
    return true;
  }
  bool pop_number(std::int32_t& out) {
    Value v;
    if (!pop(v)) return false;
    out = v.is_text ? 0 : v.number;
    return true;
  }
  bool pop_text(std::string& out) {
    Value v;
    if (!pop(v)) return false;
    out = v.is_text ? std::move(v.text) : std::string();
    return true;
  }
  bool fail(const char* text) {
    if (!error_) error_ = text;
    return false;
  }
  bool binary(char op);
  static std::size_t skip_branch(std::string_view s, std::size_t pos, bool stop_at_else);

  std::array<Value, kParamCount> params_{};
  StaticVariables& statics_;
  std::array<std::int32_t, 26> dynamics_{};
  std::vector<Value> stack_;
  const char* error_ = nullptr;
  bool termcap_ = false;
  bool incremented_ = false;
};

bool Machine::binary(char op) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!pop_number(y) || !pop_number(x)) return false;
  const std::int64_t a = x;
  const std::int64_t b = y;
  std::int64_t r = 0;
  switch (op) {
    case '+': r = a + b; break;
    case '-': r = a - b; break;
    case '*': r = a * b; break;
    case '/': r = b == 0 ? 0 : a / b; break;  // int64: the minimum over -1 cannot trap
    case 'm': r = b == 0 ? 0 : a % b; break;
    case '&': r = a & b; break;
    case '|': r = a | b; break;
    case '^': r = a ^ b; break;
    case '=': r = a == b; break;
    case '<': r = a < b; break;
    case '>': r = a > b; break;
    case 'A': r = a && b; break;
    case 'O': r = a || b; break;
  }
  return push(wrap(r));
}

// From just after %t (or %e), finds the %e (only when `stop_at_else`) or the
// %; that closes this conditional, counting nested %? ... %;. Returns the
// position of that 'e' or ';', or the end.
std::size_t Machine::skip_branch(std::string_view s, std::size_t pos, bool stop_at_else) {
  int level = 0;
  while (pos < s.size()) {
    if (s[pos] == '%') {
      if (++pos >= s.size()) break;
      const char c = s[pos];
      if (c == '?') {
        ++level;
      } else if (c == ';') {
        if (level == 0) return pos;
        --level;
      } else if (c == 'e' && stop_at_else && level == 0) {
        return pos;
      }
    }
    ++pos;
  }
  return pos;
}

platform::Result<std::string> Machine::run(std::string_view s) {
  std::string out;
  bool ok = true;
  for (std::size_t i = 0; ok && i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    Format f;
    std::int32_t n = 0;
    std::string t;
    i = parse_format(s, i + 1, f);
    if (i >= s.size()) break;
    const char op = s[i];
    switch (op) {
      case '%':
        out += '%';
        break;
      case 'd':
      case 'o':
      case 'x':
      case 'X':
        if (pop_number(n)) out += format_number(f, op, n);
        break;
      case 'c':
        if (pop_number(n)) out += static_cast<char>(static_cast<unsigned char>(n));
        break;
      case 's':
        if (pop_text(t)) out += format_text(f, t);
        break;
      case 'l':
        if (pop_text(t)) ok = push(wrap(static_cast<std::int64_t>(t.size())));
        break;
      case 'p':
        if (++i < s.size() && s[i] >= '1' && s[i] <= '9') ok = push(params_[static_cast<std::size_t>(s[i] - '1')]);
        break;
      case 'P':
        if (++i >= s.size()) break;
        if (is_upper(s[i]) || is_lower(s[i])) {
          if (!pop_number(n)) break;
          if (is_upper(s[i])) statics_.values[static_cast<std::size_t>(s[i] - 'A')] = n;
          else dynamics_[static_cast<std::size_t>(s[i] - 'a')] = n;
        }
        break;
      case 'g':
        if (++i >= s.size()) break;
        if (is_upper(s[i])) ok = push(statics_.values[static_cast<std::size_t>(s[i] - 'A')]);
        else if (is_lower(s[i])) ok = push(dynamics_[static_cast<std::size_t>(s[i] - 'a')]);
        break;
      case '\'':
        // %'c': the character after the quote; the closing quote is skipped
        // unread, whatever it is.
        ++i;
        ok = push(i < s.size() ? static_cast<std::int32_t>(static_cast<unsigned char>(s[i])) : 0);
        ++i;
        break;
      case '{': {
        // %{nn}: the digits; the closing brace is skipped unread.
        std::uint32_t n = 0;
        for (++i; i < s.size() && is_digit(s[i]); ++i) n = n * 10 + static_cast<std::uint32_t>(s[i] - '0');
        ok = push(static_cast<std::int32_t>(n));
        break;
      }
      case '+': case '-': case '*': case '/': case 'm': case '&': case '|': case '^':
      case '=': case '<': case '>': case 'A': case 'O':
        ok = binary(op);
        break;
      case '!':
        if (pop_number(n)) ok = push(n == 0 ? 1 : 0);
        break;
      case '~':
        if (pop_number(n)) ok = push(~n);
        break;
      case 'i':
        // Once per expansion. In termcap style the two bottom stack places,
        // where the parameters were loaded, are renewed with them.
        if (incremented_) break;
        incremented_ = true;
        for (std::size_t k = 0; k < 2; ++k) {
          if (params_[k].is_text) continue;
          params_[k].number = wrap(std::int64_t{params_[k].number} + 1);
          if (termcap_ && k < stack_.size()) stack_[k].number = params_[k].number;
        }
        break;
      case 't':
        if (pop_number(n) && n == 0) i = skip_branch(s, i + 1, true);
        break;
      case 'e':
        i = skip_branch(s, i + 1, false);
        break;
      default:  // %? and %; mark places only; unknown operators do nothing
        break;
    }
    if (error_) ok = false;
  }
  if (error_) return platform::IoError::wrapped_text(platform::IoErrorKind::Other, error_);
  return out;
}

}  // namespace

platform::Result<std::string> expand_parameters(std::string_view capability,
                                                std::span<const TerminfoParam> params,
                                                StaticVariables& statics) {
  Machine machine(params, statics);
  if (const auto count = termcap_param_count(capability)) machine.preload(*count);
  return machine.run(capability);
}

}  // namespace runner
