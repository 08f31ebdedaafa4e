/*
 * Turns a golden folder into a name-ordered list of scenario files, each with what is needed to
 * show it as a test before it runs. Entries are filtered by extension, checked by name, read,
 * measured and searched for an ignore mark. The first bad name or unreadable file ends the search
 * with an error in place of the list, while a missing folder simply gives an empty list.
 */
#include "golden/scenario_discovery.hpp"

#include <algorithm>

#include "golden/scenario_file.hpp"
#include "platform/files/dir_entries.hpp"
#include "platform/files/file_io.hpp"
#include "text/debug_form.hpp"

namespace golden {
namespace {

constexpr std::string_view kExtension = ".toml";

// The golden folder relative to the root, with the platform's separator,
// or whole when it lies elsewhere.
std::filesystem::path shown_folder(const SuiteDescription& suite) {
  // Purely lexical, so the disk is not asked. With root /w and folder /w/tests/golden this gives
  // tests/golden; it is empty when the two share no root, such as two drives, and starts with ..
  // when the folder lies outside.
  std::filesystem::path relative = suite.golden_dir.lexically_relative(suite.root);
  if (relative.empty() || *relative.begin() == "..") return suite.golden_dir;
  return relative.make_preferred();
}

// Where the last line stands and the column just after its last byte; a
// final line feed ends that line and starts none.
void measure(ScenarioFile& file, std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  const std::size_t start = text.rfind('\n');
  const std::size_t last = start == std::string_view::npos ? text.size() : text.size() - start - 1;
  file.last_line = lines + 1;
  file.end_col = last + 1;
}

std::string failure(const ScenarioFile& file, std::string_view why) {
  return "scenario file " + file.source_path + ": " + std::string(why);
}

}  // namespace

bool valid_scenario_name(std::string_view golden_case) {
  return !golden_case.empty() && std::all_of(golden_case.begin(), golden_case.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

base::Result<std::vector<ScenarioFile>, std::string> discover_scenarios(const SuiteDescription& suite) {
  using Failed = base::Failed<std::string>;
  auto entries = platform::dir_entries(suite.golden_dir);
  if (!entries) {
    const auto kind = entries.error().kind();
    // A suite without a golden folder has no scenarios, which is no error.
    if (kind == platform::IoErrorKind::NotFound || kind == platform::IoErrorKind::NotADirectory) return std::vector<ScenarioFile>{};
    return Failed{"cannot list the golden folder " + text::display_path(suite.golden_dir) + ": " +
                  entries.error().display()};
  }
  const std::filesystem::path folder = shown_folder(suite);
  std::vector<ScenarioFile> files;
  for (const platform::DirEntry& entry : entries.value()) {
    const std::string name = text::display_path(entry.name);
    if (!name.ends_with(kExtension)) continue;
    ScenarioFile file;
    file.golden_case = name.substr(0, name.size() - kExtension.size());
    file.test_name = suite.test_prefix + file.golden_case;
    file.path = suite.golden_dir / entry.name;
    file.source_path = text::display_path(folder / entry.name);
    if (!valid_scenario_name(file.golden_case)) {
      return Failed{failure(file, "its name may hold only a-z, 0-9 and _ before .toml")};
    }
    // Refused unread when it is no regular file: a FIFO would wait for a writer for ever.
    auto text = platform::read_regular_file(file.path);
    if (!text) {
      if (text.error().kind() == platform::IoErrorKind::InvalidInput) return Failed{failure(file, "it is not a regular file")};
      return Failed{failure(file, "cannot be read: " + text.error().display())};
    }
    measure(file, text.value());
    // The plain search spares files without the word a TOML parse; a hit inside an argument is
    // harmless, since ignore_reason looks only at the top-level key.
    if (text.value().find("ignore") != std::string::npos) file.ignore = ignore_reason(text.value());
    files.push_back(std::move(file));
  }
  std::sort(files.begin(), files.end(),
            [](const ScenarioFile& a, const ScenarioFile& b) { return a.test_name < b.test_name; });
  return files;
}

}  // namespace golden
