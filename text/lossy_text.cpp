/*
 * Points the view at the input, then at converted_ if validation fails.
 */
#include "text/lossy_text.hpp"

#include "text/utf8.hpp"

namespace text {

LossyText::LossyText(std::string_view bytes) : view_(bytes) {
  if (is_valid_utf8(bytes)) return;
  converted_ = decode_lossy(bytes);
  view_ = converted_;
}

}  // namespace text
