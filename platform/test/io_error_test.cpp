#include "platform/io_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

#include "platform/windows_error_kinds.hpp"

namespace {

using platform::IoError;
using K = platform::IoErrorKind;

TEST(IoErrorForms, OsError) {
  const IoError e = IoError::os(ENOENT);
  EXPECT_EQ(e.kind(), K::NotFound);
  EXPECT_EQ(e.os_code(), ENOENT);
  EXPECT_EQ(e.display(), "No such file or directory (os error 2)");
  EXPECT_EQ(e.debug(), R"(Os { code: 2, kind: NotFound, message: "No such file or directory" })");
  EXPECT_EQ(IoError::os(123456).debug(), R"(Os { code: 123456, kind: Uncategorized, message: "Unknown error 123456" })");
}

TEST(IoErrorForms, LastOsErrorFromARealCall) {
  errno = 0;
  ASSERT_EQ(::access("/nonexistent-dir/for/sure", 0), -1);
  const IoError e = IoError::last_os_error();
  EXPECT_EQ(e.os_code(), ENOENT);
  EXPECT_EQ(e.kind(), K::NotFound);
}

TEST(IoErrorForms, KindMessageAndWrapped) {
  EXPECT_EQ(IoError::from_kind(K::NotFound).display(), "entity not found");
  EXPECT_EQ(IoError::from_kind(K::NotFound).debug(), "Kind(NotFound)");
  EXPECT_FALSE(IoError::from_kind(K::NotFound).os_code().has_value());

  const IoError program = IoError::with_message(K::NotFound, "program not found");
  EXPECT_EQ(program.display(), "program not found");
  EXPECT_EQ(program.debug(), R"(Error { kind: NotFound, message: "program not found" })");

  const IoError text = IoError::wrapped_text(K::AlreadyExists, "too many \"temporary\" files exist");
  EXPECT_EQ(text.kind(), K::AlreadyExists);
  EXPECT_EQ(text.display(), "too many \"temporary\" files exist");
  EXPECT_EQ(text.debug(), R"(Custom { kind: AlreadyExists, error: "too many \"temporary\" files exist" })");
}

TEST(IoErrorForms, PathErrorInsideWrapped) {
  const IoError inner = IoError::wrapped_text(K::AlreadyExists, "too many temporary files exist");
  const auto path_error = std::make_shared<const platform::PathError>("/tmp/a\\b", inner);
  EXPECT_EQ(path_error->display(), R"(too many temporary files exist at path "/tmp/a\\b")");
  EXPECT_EQ(path_error->debug(),
            R"(PathError { path: "/tmp/a\\b", err: Custom { kind: AlreadyExists, error: "too many temporary files exist" } })");

  const IoError outer = IoError::wrapped(K::PermissionDenied, std::make_shared<const platform::PathError>(
                                                                   "/root/x", IoError::os(EACCES)));
  EXPECT_EQ(outer.display(), R"(Permission denied (os error 13) at path "/root/x")");
  EXPECT_EQ(outer.debug(),
            R"(Custom { kind: PermissionDenied, error: PathError { path: "/root/x", err: Os { code: 13, kind: )"
            R"(PermissionDenied, message: "Permission denied" } } })");
}

TEST(IoErrorKinds, NamesAndDescriptionsInOrder) {
  EXPECT_EQ(platform::kind_name(K::NotFound), "NotFound");
  EXPECT_EQ(platform::kind_description(K::PermissionDenied), "permission denied");
  EXPECT_EQ(platform::kind_name(K::FilesystemLoop), "FilesystemLoop");
  EXPECT_EQ(platform::kind_description(K::FilesystemLoop), "filesystem loop or indirection limit (e.g. symlink loop)");
  EXPECT_EQ(platform::kind_description(K::StorageFull), "no storage space");
  EXPECT_EQ(platform::kind_name(K::Uncategorized), "Uncategorized");
  EXPECT_EQ(platform::kind_description(K::Uncategorized), "uncategorized error");
  for (int i = 0; i < platform::kIoErrorKindCount; ++i) {
    EXPECT_FALSE(platform::kind_name(static_cast<K>(i)).empty()) << i;
    EXPECT_FALSE(platform::kind_description(static_cast<K>(i)).empty()) << i;
  }
}

TEST(PosixErrors, KindsAndMessages) {
  const std::pair<int, K> kinds[] = {
      {ENOENT, K::NotFound},          {EACCES, K::PermissionDenied}, {EPERM, K::PermissionDenied},
      {EEXIST, K::AlreadyExists},     {ENOTDIR, K::NotADirectory},    {EISDIR, K::IsADirectory},
      {ENOTEMPTY, K::DirectoryNotEmpty}, {EPIPE, K::BrokenPipe},     {EAGAIN, K::WouldBlock},
      {EINTR, K::Interrupted},        {ENOMEM, K::OutOfMemory},       {ENOSPC, K::StorageFull},
      {EXDEV, K::CrossesDevices},     {ETXTBSY, K::ExecutableFileBusy}, {E2BIG, K::ArgumentListTooLong},
      {ENAMETOOLONG, K::InvalidFilename}, {EDOM, K::Uncategorized},   {0, K::Uncategorized},
      {-1, K::Uncategorized},
  };
  for (const auto& [code, kind] : kinds) EXPECT_EQ(platform::kind_of(code), kind) << code;
  EXPECT_EQ(platform::system_message(ENOTDIR), "Not a directory");
  EXPECT_EQ(platform::system_message(EACCES), "Permission denied");
}

TEST(WindowsErrorKinds, TableAsSpecified) {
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
  EXPECT_EQ(platform::windows_error_kinds().size(), 63u);
}

}  // namespace
