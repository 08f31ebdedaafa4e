// System messages come from the system's tables, whose words differ between
// Windows and Wine: these tests hold codes, kinds and the forms' structure.
#include "platform/errors/io_error.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/windows_api.hpp"

namespace {

using platform::IoError;
using K = platform::IoErrorKind;

TEST(WindowsErrors, OsErrorForms) {
  const IoError e = IoError::os(ERROR_FILE_NOT_FOUND);
  const std::string message = platform::system_message(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(message.empty());
  EXPECT_NE(message.back(), '\n');
  EXPECT_NE(message.back(), ' ');
  EXPECT_EQ(e.kind(), K::NotFound);
  EXPECT_EQ(e.display(), message + " (os error 2)");
  EXPECT_EQ(e.debug(), "Os { code: 2, kind: NotFound, message: \"" + message + "\" }");
  EXPECT_EQ(IoError::os(ERROR_ACCESS_DENIED).kind(), K::PermissionDenied);
  EXPECT_EQ(IoError::os(ERROR_PATH_NOT_FOUND).kind(), K::NotFound);
}

TEST(WindowsErrors, LastOsErrorFromARealCall) {
  ASSERT_EQ(::GetFileAttributesW(L"Z:\\nonexistent-dir\\for\\sure"), INVALID_FILE_ATTRIBUTES);
  const IoError e = IoError::last_os_error();
  EXPECT_EQ(e.os_code(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(e.kind(), K::NotFound);
}

// A code that no table holds: the lookup's own error is named.
TEST(WindowsErrors, UnknownCodeNamesTheLookupError) {
  const std::string message = platform::system_message(0x2345678);
  EXPECT_TRUE(message.starts_with("OS Error 36984440 (FormatMessageW() returned error ")) << message;
  EXPECT_TRUE(message.ends_with(")")) << message;
  EXPECT_EQ(IoError::os(0x2345678).kind(), K::Uncategorized);
}

// An exit status such as 0xC000013A is no error code of the system table.
TEST(WindowsErrors, NtStatusCodesAreUncategorized) {
  EXPECT_EQ(platform::kind_of(static_cast<std::int32_t>(0xC000013A)), K::Uncategorized);
}

}  // namespace
