#pragma once
// Bytes read as UTF-8 text without copying them: a view of the bytes when
// they are valid UTF-8, and only otherwise a text of its own with U+FFFD for
// each invalid sequence. The bytes must outlive it.

#include <string>
#include <string_view>

namespace text {

class LossyText {
 public:
  explicit LossyText(std::string_view bytes);
  LossyText(const LossyText&) = delete;
  LossyText& operator=(const LossyText&) = delete;

  std::string_view view() const { return view_; }
  operator std::string_view() const { return view_; }
  bool contains(std::string_view part) const { return view_.find(part) != std::string_view::npos; }

  friend std::string operator+(std::string left, const LossyText& right) { return left.append(right.view_); }

 private:
  std::string converted_;  // empty while the bytes are valid
  std::string_view view_;
};

}  // namespace text
