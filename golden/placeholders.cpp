/*
 * Turns output into the form that goldens are written in, with LF line ends and placeholders for
 * known paths. replace_paths first collects the matches of all forms in the original text, then
 * sorts them by position and copies the text once from left to right. Inserted placeholder names
 * are therefore never searched again.
 */
#include "golden/placeholders.hpp"

#include <algorithm>

namespace golden {
namespace {

bool continues_name(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c >= 0x80;
}

// What ends a path that goes on after its placeholder: blanks, controls,
// quotes and the punctuation that closes or separates what holds a path.
bool ends_path(unsigned char c) {
  return c <= ' ' || c == 0x7f || std::string_view("\"'`,;()[]{}<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// Both views point into the caller's Placeholders, which must outlive them.
struct Form {
  std::string_view path;
  std::string_view name;
};

struct Found {
  std::size_t at;
  const Form* form;
};

}  // namespace

std::string drop_carriage_returns(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t cr = bytes.find("\r\n", start);
    if (cr == std::string_view::npos) {
      out.append(bytes.substr(start));
      break;
    }
    out.append(bytes.substr(start, cr - start));
    // Only the carriage return right before a line feed goes: "a\r\r\nb" becomes "a\r\nb", and a
    // lone one stays.
    start = cr + 1;  // the line feed stays
  }
  return out;
}

std::string replace_paths(std::string_view text, const Placeholders& placeholders) {
  std::vector<Form> forms;
  for (const Placeholder& p : placeholders) {
    for (const std::string& form : p.forms) {
      if (form.size() > 1) forms.push_back({form, p.name});
    }
  }
  // Longest first: where two forms start at one place, the longer wins.
  std::stable_sort(forms.begin(), forms.end(), [](const Form& a, const Form& b) { return a.path.size() > b.path.size(); });
  // Found points into `forms`, so that vector must not be sorted or grown from here on.
  std::vector<Found> found;
  for (const Form& form : forms) {
    for (std::size_t at = text.find(form.path); at != std::string_view::npos; at = text.find(form.path, at + 1)) {
      const std::size_t end = at + form.path.size();
      if (at > 0 && continues_name(static_cast<unsigned char>(text[at - 1]))) continue;
      if (end < text.size() && continues_name(static_cast<unsigned char>(text[end]))) continue;
      found.push_back({at, &form});
    }
  }
  // The sort has to be stable to keep longer forms first at equal positions. If "/tmp/h" and
  // "/tmp/h/bin" are both found at 0, the longer one is replaced and moves `done` to 10, and the
  // shorter one is then skipped.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.at < b.at; });
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  for (const Found& f : found) {
    if (f.at < done) continue;  // inside a path already replaced
    out.append(text.substr(done, f.at - done));
    out.append(f.form->name);
    done = f.at + f.form->path.size();
    if (f.form->path.find('\\') != std::string_view::npos) {
      // Moving `done` along also skips matches that start inside this tail. With "C:\h" as the
      // form for "[HOME]", the text "C:\h\x\a b" becomes "[HOME]/x/a b", and slashing stops at the
      // blank.
      for (; done < text.size() && !ends_path(static_cast<unsigned char>(text[done])); ++done) {
        out += text[done] == '\\' ? '/' : text[done];
      }
    }
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace golden
