/*
 * Checks the IoError forms that carry no system code, the names and descriptions of the kinds, and
 * the mapping from Windows error codes to kinds. That mapping is included without a platform
 * condition and tested with literal numbers, so no Windows header is needed.
 */
#include "platform/errors/io_error.hpp"

#include <gtest/gtest.h>

#include "platform/errors/detail/windows_error_kinds.hpp"

namespace {

using platform::IoError;
using K = platform::IoErrorKind;

TEST(IoErrorForms, KindMessageAndWrapped) {
  EXPECT_EQ(IoError::from_kind(K::NotFound).display(), "entity not found");
  EXPECT_EQ(IoError::from_kind(K::NotFound).debug(), "Kind(NotFound)");
  EXPECT_FALSE(IoError::from_kind(K::NotFound).os_code().has_value());

  // A plain message and a wrapped text display alike; the debug form tells them apart, as Error
  // with a message field here and Custom with an error field below.
  const IoError program = IoError::with_message(K::NotFound, "program not found");
  EXPECT_EQ(program.display(), "program not found");
  EXPECT_EQ(program.debug(), R"(Error { kind: NotFound, message: "program not found" })");

  // The display text leaves the quotes as they are, while the debug form escapes them.
  const IoError text = IoError::wrapped_text(K::AlreadyExists, "too many \"temporary\" files exist");
  EXPECT_EQ(text.kind(), K::AlreadyExists);
  EXPECT_EQ(text.display(), "too many \"temporary\" files exist");
  EXPECT_EQ(text.debug(), R"(Custom { kind: AlreadyExists, error: "too many \"temporary\" files exist" })");
}

TEST(IoErrorForms, PathErrorInsideWrapped) {
  const IoError inner = IoError::wrapped_text(K::AlreadyExists, "too many temporary files exist");
  // The path holds a single backslash. Both expected texts are raw strings with two, so the path
  // is quoted and escaped even in the display form.
  const auto path_error = std::make_shared<const platform::PathError>("/tmp/a\\b", inner);
  EXPECT_EQ(path_error->display(), R"(too many temporary files exist at path "/tmp/a\\b")");
  EXPECT_EQ(path_error->debug(),
            R"(PathError { path: "/tmp/a\\b", err: Custom { kind: AlreadyExists, error: "too many temporary files exist" } })");
}

TEST(IoErrorKinds, NamesAndDescriptionsInOrder) {
  EXPECT_EQ(platform::kind_name(K::NotFound), "NotFound");
  EXPECT_EQ(platform::kind_description(K::PermissionDenied), "permission denied");
  EXPECT_EQ(platform::kind_name(K::FilesystemLoop), "FilesystemLoop");
  EXPECT_EQ(platform::kind_description(K::FilesystemLoop), "filesystem loop or indirection limit (e.g. symlink loop)");
  EXPECT_EQ(platform::kind_description(K::StorageFull), "no storage space");
  EXPECT_EQ(platform::kind_name(K::Uncategorized), "Uncategorized");
  EXPECT_EQ(platform::kind_description(K::Uncategorized), "uncategorized error");
  // The casts rely on the kinds being numbered without gaps from 0 to kIoErrorKindCount - 1. A
  // kind added without a name or description is caught here if the lookup gives an empty text for
  // it.
  for (int i = 0; i < platform::kIoErrorKindCount; ++i) {
    EXPECT_FALSE(platform::kind_name(static_cast<K>(i)).empty()) << i;
    EXPECT_FALSE(platform::kind_description(static_cast<K>(i)).empty()) << i;
  }
}

TEST(WindowsErrorKinds, TableAsSpecified) {
  // Several codes may share a kind, as 2, 3 and 67 do. Zero, codes the table leaves out and
  // negative values, such as the signed reading of 0xC000013A, all end as Uncategorized.
  const std::pair<std::int32_t, K> kinds[] = {
      {2, K::NotFound},           {3, K::NotFound},          {67, K::NotFound},
      {5, K::PermissionDenied},   {10013, K::PermissionDenied}, {109, K::BrokenPipe},
      {232, K::BrokenPipe},       {183, K::AlreadyExists},   {80, K::AlreadyExists},
      {267, K::NotADirectory},    {336, K::IsADirectory},    {145, K::DirectoryNotEmpty},
      {121, K::TimedOut},         {15403, K::TimedOut},      {1460, K::TimedOut},
      {8, K::OutOfMemory},        {14, K::OutOfMemory},      {17, K::CrossesDevices},
      {123, K::InvalidFilename},  {206, K::InvalidFilename}, {1921, K::FilesystemLoop},
      {10035, K::WouldBlock},     {10061, K::ConnectionRefused}, {1232, K::HostUnreachable},
      {0, K::Uncategorized},      {1, K::Uncategorized},     {4, K::Uncategorized},
      {99999, K::Uncategorized},  {-1073741510, K::Uncategorized},
  };
  for (const auto& [code, kind] : kinds) EXPECT_EQ(platform::windows_error_kind(code), kind) << code;
  // The list above is a sample; the size also notices an entry added or dropped elsewhere in the
  // table.
  EXPECT_EQ(platform::windows_error_kinds().size(), 63u);
}

}  // namespace
