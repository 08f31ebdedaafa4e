/*
 * Decides which file a write to a golden may replace, then replaces it. write_golden asks
 * golden_target first and writes to the path it returns, not to the one it was given, so a golden
 * that is a link stays a link and the file behind it changes. Each refusal or failed step comes
 * back as text, which write_failure_text can turn into a whole message.
 */
#include "golden/golden_write.hpp"

#include "platform/files/file_io.hpp"
#include "platform/files/path_kind.hpp"
#include "text/debug_form.hpp"

namespace golden {

base::Result<std::filesystem::path, std::string> golden_target(const std::filesystem::path& path,
                                                               const std::filesystem::path& golden_dir) {
  using Failed = base::Failed<std::string>;
  auto kind = platform::path_kind(path);
  if (!kind) return Failed{kind.error().display()};
  std::filesystem::path target = path;
  if (kind.value() == platform::PathKind::Link) {
    auto final = platform::final_path(path);
    if (!final) return Failed{final.error().display()};
    // The golden folder is resolved as well, so that two final paths are compared. If the folder
    // were itself reached through a link, its unresolved path would not contain the resolved
    // target.
    auto folder = platform::final_path(golden_dir);
    if (!folder) return Failed{folder.error().display()};
    if (!platform::lies_within(final.value(), folder.value())) {
      return Failed{"it is a link that leads out of the golden folder, to " + text::display_path(final.value())};
    }
    target = std::move(final).value();
    // `kind` still says Link here, which the check below would refuse, so it is read again for the
    // target.
    kind = platform::path_kind(target);
    if (!kind) return Failed{kind.error().display()};
  }
  // A missing file passes, which lets a first write create the golden; folders and special files
  // do not.
  if (kind.value() != platform::PathKind::Regular && kind.value() != platform::PathKind::Missing) {
    return Failed{std::string("it is not a regular file")};
  }
  return target;
}

base::Result<void, std::string> write_golden(const std::filesystem::path& path,
                                             const std::filesystem::path& golden_dir, std::string_view bytes) {
  auto target = golden_target(path, golden_dir);
  if (!target) return base::Failed<std::string>{target.error()};
  if (auto written = platform::replace_file(target.value(), bytes); !written) {
    return base::Failed<std::string>{written.error().display()};
  }
  return {};
}

std::string write_failure_text(const std::filesystem::path& path, std::string_view why) {
  return "Failed to write " + text::display_path(path) + ": " + std::string(why);
}

}  // namespace golden
