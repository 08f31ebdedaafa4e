// Placeholder; replaced by the full decoder.
#include "text/utf8.hpp"
namespace text {
bool is_valid_utf8(std::string_view) { return true; }
std::string decode_lossy(std::string_view bytes) { return std::string(bytes); }
}  // namespace text
