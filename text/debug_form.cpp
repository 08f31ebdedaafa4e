// Placeholder; replaced by the full forms.
#include "text/debug_form.hpp"
namespace text {
std::string debug_text(std::string_view s) { return "\"" + std::string(s) + "\""; }
std::string debug_bytes(std::string_view bytes) {
  std::string out = "[";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ", ";
    out += std::to_string(static_cast<unsigned char>(bytes[i]));
  }
  return out + "]";
}
std::string display_path(const std::filesystem::path& p) { return p.string(); }
std::string debug_path(const std::filesystem::path& p) { return debug_text(p.string()); }
}  // namespace text
