#pragma once
// One run of a golden suite: what the suite is, the settings read when the
// run started, the tool it runs, and what its tests did to the golden
// files (read, blessed, left for review, kept as actual outputs). Tests add
// to the records from any thread; the lines after the summary read them.

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "golden/review_item.hpp"
#include "golden/suite_description.hpp"
#include "golden/workflow_settings.hpp"

namespace golden {

class GoldenRun {
 public:
  // `tool` is the tool this run starts: the suite's default or the one its
  // variable names.
  GoldenRun(const SuiteDescription& suite, WorkflowSettings settings, std::filesystem::path tool);
  GoldenRun(const GoldenRun&) = delete;
  GoldenRun& operator=(const GoldenRun&) = delete;

  const SuiteDescription& suite() const { return suite_; }
  const WorkflowSettings& settings() const { return settings_; }
  const std::filesystem::path& tool() const { return tool_; }

  // The golden folder joined with the case name and `extension` (".stdout"),
  // noted as read.
  std::filesystem::path golden_file(std::string_view golden_case, std::string_view extension);

  void note_golden_read(const std::filesystem::path& path);
  void note_blessed(std::string path);
  // Replaces what an earlier try of the same test offered for the same file.
  void note_for_review(ReviewItem item);
  // A later try matched the golden file at `path`: nothing to review there.
  void drop_from_review(const std::filesystem::path& path);
  void note_actual_written(const std::filesystem::path& path);

  // The golden files' names (within the golden folder) that tests read.
  std::set<std::filesystem::path> goldens_read() const;
  // Display paths of the blessed files, in the order they were written.
  std::vector<std::string> blessed() const;
  // In path order.
  std::vector<ReviewItem> review_items() const;
  std::size_t actual_outputs_written() const;

 private:
  const SuiteDescription& suite_;
  const WorkflowSettings settings_;
  const std::filesystem::path tool_;

  mutable std::mutex mutex_;  // guards what follows
  std::set<std::filesystem::path> read_;
  std::vector<std::string> blessed_;
  std::vector<ReviewItem> review_;
  std::set<std::filesystem::path> actual_written_;
};

}  // namespace golden
