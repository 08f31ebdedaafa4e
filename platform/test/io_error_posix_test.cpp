/*
 * Checks how errno values become an IoError on POSIX: the kind chosen, the code kept, and the
 * display and debug texts. The expected messages follow glibc's wording, "Unknown error 123456"
 * included, so another C library may word them differently.
 */
#include "platform/errors/io_error.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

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
  // A stale ENOENT from earlier code would let the test pass for the wrong reason. The error must
  // also be read straight after the failing call, before anything else can change errno.
  errno = 0;
  ASSERT_EQ(::access("/nonexistent-dir/for/sure", 0), -1);
  const IoError e = IoError::last_os_error();
  EXPECT_EQ(e.os_code(), ENOENT);
  EXPECT_EQ(e.kind(), K::NotFound);
}

TEST(IoErrorForms, PathErrorWrappingAnOsError) {
  // The display text comes from the wrapped PathError alone; the outer kind shows up just in the
  // debug form, as Custom.
  const IoError outer = IoError::wrapped(K::PermissionDenied, std::make_shared<const platform::PathError>(
                                                                   "/root/x", IoError::os(EACCES)));
  EXPECT_EQ(outer.display(), R"(Permission denied (os error 13) at path "/root/x")");
  EXPECT_EQ(outer.debug(),
            R"(Custom { kind: PermissionDenied, error: PathError { path: "/root/x", err: Os { code: 13, kind: )"
            R"(PermissionDenied, message: "Permission denied" } } })");
}

TEST(PosixErrors, KindsAndMessages) {
  // Codes without a kind of their own, such as EDOM, 0 and -1, must fall back to Uncategorized.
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

}  // namespace
