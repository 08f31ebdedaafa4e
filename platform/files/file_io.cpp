// The whole-file reads, writes and replacements of both systems, over the
// system's half in detail/file_io_os.hpp.
#include "platform/files/file_io.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/files/detail/file_io_os.hpp"
#include "platform/files/handle_io.hpp"
#include "platform/files/temp_files.hpp"

namespace platform {
namespace {

struct Sibling {
  std::filesystem::path path;
  Handle file;
};

// A new file beside `path` that no one else has: ".<name>.<pid>-<n>".
Result<Sibling> create_sibling(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path name = ".";
    name += path.filename();
    name += "." + std::to_string(this_process_id()) + "-" + std::to_string(counter.fetch_add(1));
    std::filesystem::path candidate = path;
    candidate.replace_filename(name);
    // Noted as it is made, so that an interruption never misses it.
    auto files = hold_temp_files();
    auto file = open_file(candidate, OpenFor::WriteNew);
    if (file) {
      note_temp_file(candidate);
      return Sibling{std::move(candidate), std::move(file).value()};
    }
    if (file.error().kind() != IoErrorKind::AlreadyExists) return file.error();
  }
  return IoError::from_kind(IoErrorKind::AlreadyExists);
}

// Opens the file for `use` and writes every byte.
Status write_opened(const std::filesystem::path& path, OpenFor use, std::string_view bytes) {
  auto file = open_file(path, use);
  if (!file) return file.error();
  return write_all(file.value().get(), bytes);
}

// The open file read a block at a time while `wanted` holds, room made for
// it first when it is no larger than `reserve`.
template <class Wanted>
Result<FileStart> read_opened_while(const Handle& file, std::size_t reserve, const Wanted& wanted) {
  FileStart start;
  start.size = file_size_hint(file.get());
  if (start.size <= reserve) start.bytes.reserve(static_cast<std::size_t>(start.size));
  char buffer[64 * 1024];
  while (wanted(start.size, start.bytes)) {
    auto n = read_some(file.get(), buffer);
    if (!n) return n.error();
    if (n.value() == 0) {
      start.whole = true;
      start.size = start.bytes.size();
      return start;
    }
    start.bytes.append(buffer, n.value());
  }
  start.size = std::max<std::uint64_t>(start.size, start.bytes.size());
  return start;
}

// Every byte of the open file, read to its end.
Result<std::string> read_opened(const Handle& file) {
  auto read = read_opened_while(file, SIZE_MAX, [](std::uint64_t, std::string_view) { return true; });
  if (!read) return read.error();
  return std::move(read.value().bytes);
}

}  // namespace

Result<std::string> read_file(const std::filesystem::path& path) {
  auto opened = open_file(path, OpenFor::Read);
  if (!opened) return opened.error();
  return read_opened(opened.value());
}

Result<FileStart> read_file_while(const std::filesystem::path& path, std::size_t reserve,
                                  const std::function<bool(std::uint64_t size, std::string_view bytes)>& wanted) {
  auto opened = open_file(path, OpenFor::Read);
  if (!opened) return opened.error();
  return read_opened_while(opened.value(), reserve, wanted);
}

Result<std::string> read_regular_file(const std::filesystem::path& path) {
  auto opened = open_regular(path);
  if (!opened) return opened.error();
  return read_opened(opened.value());
}

Status write_file(const std::filesystem::path& path, std::string_view bytes) {
  return write_opened(path, OpenFor::WriteTruncate, bytes);
}

Status replace_file(const std::filesystem::path& path, std::string_view bytes) {
  auto created = create_sibling(path);
  if (!created) return created.error();
  auto& [temp, file] = created.value();
  ForgetTempFile forget(temp);
  Status status = write_all(file.get(), bytes);
  if (status) status = take_permissions(file.get(), path);
  // On disk before the rename, so a crash cannot leave an empty file in its place.
  if (status) status = flush_to_disk(file.get());
  file = Handle();
  // Fails, leaving the original as it was, on a directory (and on Windows a
  // read-only file).
  if (status) status = rename_over(temp, path);
  if (!status) remove_file(temp);
  return status;
}

Status check_replaceable(const std::filesystem::path& path) {
  if (Status refused = refuse_directory(path); !refused) return refused;
  auto created = create_sibling(path);
  if (!created) return created.error();
  ForgetTempFile forget(created.value().path);
  created.value().file = Handle();
  remove_file(created.value().path);
  return {};
}

Status write_into(const std::filesystem::path& path, std::string_view bytes) {
  return write_opened(path, OpenFor::WriteExisting, bytes);
}

Status touch_file(const std::filesystem::path& path) {
  auto file = open_file(path, OpenFor::Touch);
  if (!file) return file.error();
  return {};
}

}  // namespace platform
