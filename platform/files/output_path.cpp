#include "platform/files/output_path.hpp"

#include "platform/files/file_io.hpp"
#include "platform/files/path_kind.hpp"

namespace platform {
namespace {

struct Destination {
  std::filesystem::path path;  // a link's final target, when that is replaced
  PathKind kind;               // never Link
};

Result<Destination> destination(const std::filesystem::path& path) {
  auto kind = path_kind(path);
  if (!kind) return kind.error();
  if (kind.value() != PathKind::Link) return Destination{path, kind.value()};
  auto target = target_kind(path);
  if (!target) return target.error();
  // Written into through the link itself, which also reaches what has no
  // path of its own (/dev/stdout on a pipe).
  if (target.value() == PathKind::Special) return Destination{path, PathKind::Special};
  auto final = final_path(path);
  if (!final) return final.error();
  return Destination{std::move(final).value(), target.value()};
}

}  // namespace

Status write_output_path(const std::filesystem::path& path, std::string_view bytes) {
  auto dest = destination(path);
  if (!dest) return dest.error();
  switch (dest.value().kind) {
    case PathKind::Special: return write_into(dest.value().path, bytes);
    // replace_file refuses a directory with the system's own error.
    default: return replace_file(dest.value().path, bytes);
  }
}

Status check_output_path(const std::filesystem::path& path) {
  auto dest = destination(path);
  if (!dest) return dest.error();
  switch (dest.value().kind) {
    case PathKind::Special: return check_write_into(dest.value().path);
    default: return check_replaceable(dest.value().path);
  }
}

}  // namespace platform
