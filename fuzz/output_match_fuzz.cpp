// The scenario goldens' wildcards: matching agrees with a plain table-driven
// matcher of its own (each "[..]" and "..." tried at every length), what
// bless writes always matches the output it was made for, and a golden that
// matches is written back as it stands. Input: the golden text, a NUL byte,
// the actual text.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "golden/output_match.hpp"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// A golden line as pieces: a byte, or -1 for "[..]".
std::vector<int> tokens(const std::string& line) {
  std::vector<int> out;
  for (std::size_t i = 0; i < line.size();) {
    if (line.compare(i, 4, "[..]") == 0) {
      out.push_back(-1);
      i += 4;
    } else {
      out.push_back(static_cast<unsigned char>(line[i++]));
    }
  }
  return out;
}

bool line_matches(const std::string& pattern, const std::string& line) {
  const std::vector<int> p = tokens(pattern);
  // can[i][j]: p[i..] matches line[j..].
  std::vector<std::vector<char>> can(p.size() + 1, std::vector<char>(line.size() + 1, 0));
  can[p.size()][line.size()] = 1;
  for (std::size_t i = p.size(); i-- > 0;) {
    for (std::size_t j = line.size() + 1; j-- > 0;) {
      if (p[i] == -1) {
        can[i][j] = can[i + 1][j] || (j < line.size() && can[i][j + 1]);
      } else {
        can[i][j] = j < line.size() && p[i] == static_cast<unsigned char>(line[j]) && can[i + 1][j + 1];
      }
    }
  }
  return can[0][0] != 0;
}

bool reference(const std::string& golden_text, const std::string& actual_text) {
  const auto golden = lines_of(golden_text), actual = lines_of(actual_text);
  std::vector<std::vector<char>> can(golden.size() + 1, std::vector<char>(actual.size() + 1, 0));
  can[golden.size()][actual.size()] = 1;
  for (std::size_t i = golden.size(); i-- > 0;) {
    for (std::size_t j = actual.size() + 1; j-- > 0;) {
      if (golden[i] == "...") {
        can[i][j] = can[i + 1][j] || (j < actual.size() && can[i][j + 1]);
      } else {
        can[i][j] = j < actual.size() && line_matches(golden[i], actual[j]) && can[i + 1][j + 1];
      }
    }
  }
  return can[0][0] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const auto parts = fuzz::pieces(fuzz::bytes_of(data, size), 2);
  if (parts.size() != 2) return 0;
  const std::string& golden = parts[0];
  const std::string& actual = parts[1];
  const bool matches = golden::matches_golden(golden, actual);
  if (matches != reference(golden, actual)) {
    fuzz::finding("matching differs from the reference", __FILE__, __LINE__, golden + "|" + actual);
  }
  const std::string blessed = golden::keep_wildcards(golden, actual);
  if (!golden::matches_golden(blessed, actual)) {
    fuzz::finding("what bless writes does not match its output", __FILE__, __LINE__, blessed + "|" + actual);
  }
  if (matches && blessed != golden) {
    fuzz::finding("a matching golden is not written back as it stands", __FILE__, __LINE__, golden + "|" + blessed);
  }
  return 0;
}
