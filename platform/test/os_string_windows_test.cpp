#include "platform/files/os_string.hpp"

#include <gtest/gtest.h>

#include "text/debug_form.hpp"

namespace {

// Every UTF-16 path survives the round trip, unpaired surrogates included;
// the text forms show such a surrogate as U+FFFD or \u{...}.
TEST(OsString, PathsRoundTripThroughWtf8) {
  const std::wstring paths[] = {L"C:\\plain\\jux.exe", L"C:\\\u00e9t\u00e9\\\u4e2d", L"C:\\a\U0001F600b",
                                std::wstring(L"C:\\x") + wchar_t(0xD800) + L"y"};
  for (const std::wstring& units : paths) {
    const std::filesystem::path path(units);
    EXPECT_EQ(platform::path_from_os_string(platform::os_string(path)).native(), units);
  }
  EXPECT_EQ(platform::os_string(std::filesystem::path(L"C:\\\u00e9")), "C:\\\xC3\xA9");
  const std::filesystem::path lone(std::wstring(L"a") + wchar_t(0xDC01));
  EXPECT_EQ(platform::os_string(lone), "a\xED\xB0\x81");
  EXPECT_EQ(text::display_path(lone), "a\xEF\xBF\xBD");
  EXPECT_EQ(text::debug_path(lone), R"("a\u{dc01}")");
}

}  // namespace
