/*
 * Keeps the shared record of what tests running on several threads did to the golden files. Notes
 * and queries of the records take the same mutex, and queries return copies or a count, so a
 * reader never refers into a container that another thread is changing. Files read and actual
 * outputs are sets, where a retried test adds nothing new, while the blessed list keeps repeats.
 */
#include "golden/golden_run.hpp"

#include <algorithm>
#include <utility>

namespace golden {

// Only a reference to `suite` is kept, so it must outlive the run.
GoldenRun::GoldenRun(const SuiteDescription& suite, WorkflowSettings settings, std::filesystem::path tool)
    : suite_(suite), settings_(std::move(settings)), tool_(std::move(tool)) {}

std::filesystem::path GoldenRun::golden_file(std::string_view golden_case, std::string_view extension) {
  std::filesystem::path path = suite_.golden_dir / (std::string(golden_case) + std::string(extension));
  note_golden_read(path);
  return path;
}

void GoldenRun::note_golden_read(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  // Folders are dropped: a/b.stdout is stored as b.stdout.
  read_.insert(path.filename());
}

void GoldenRun::note_blessed(std::string path) {
  std::lock_guard lock(mutex_);
  blessed_.push_back(std::move(path));
}

void GoldenRun::note_for_review(ReviewItem item) {
  std::lock_guard lock(mutex_);
  auto same = std::find_if(review_.begin(), review_.end(), [&](const ReviewItem& i) { return i.path == item.path; });
  if (same != review_.end()) {
    *same = std::move(item);
  } else {
    review_.push_back(std::move(item));
  }
}

void GoldenRun::drop_from_review(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  std::erase_if(review_, [&](const ReviewItem& i) { return i.path == path; });
}

void GoldenRun::note_actual_written(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  actual_written_.insert(path);
}

std::set<std::filesystem::path> GoldenRun::goldens_read() const {
  std::lock_guard lock(mutex_);
  return read_;
}

std::vector<std::string> GoldenRun::blessed() const {
  std::lock_guard lock(mutex_);
  return blessed_;
}

std::vector<ReviewItem> GoldenRun::review_items() const {
  std::vector<ReviewItem> items;
  {
    std::lock_guard lock(mutex_);
    items = review_;
  }
  // Sorts the copy after the lock is released, so tests adding notes do not wait for it.
  std::sort(items.begin(), items.end(), [](const ReviewItem& a, const ReviewItem& b) { return a.path < b.path; });
  return items;
}

std::size_t GoldenRun::actual_outputs_written() const {
  std::lock_guard lock(mutex_);
  return actual_written_.size();
}

}  // namespace golden
