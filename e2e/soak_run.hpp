#pragma once
// The soak's tree and one run of the suite in it: golden_jux_soak reads its
// goldens under the soak root, the fake tool follows the plan file in the
// notes folder and notes every process id it starts there, and the run gets
// the plan's settings and faults.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/soak_plan.hpp"

namespace soak {

class Tree {
 public:
  // A fresh tree: the checkout's goldens and the fake tool.
  Tree();

  std::filesystem::path golden_dir() const { return root_ / "tests/golden/jux"; }
  std::filesystem::path tmp() const { return root_ / "tmp"; }
  std::filesystem::path actual_dir() const { return root_ / "actual"; }
  std::filesystem::path reports() const { return root_ / "reports"; }
  std::filesystem::path xml_file() const { return reports() / "report.xml"; }
  std::filesystem::path notes() const { return root_ / "notes"; }
  std::string tool() const { return (notes() / "tool").string(); }

  // The goldens' bytes before any run, by file name.
  const std::map<std::string, std::string>& goldens() const { return goldens_; }

  // Everything as before a first run, and the plan file for `plan`; TMPDIR
  // as the last run left it (the next run clears what a killed one left).
  void prepare(const Plan& plan) const;
  void clear_tmp() const;
  // The process ids that the tool noted.
  std::vector<std::int64_t> noted_pids() const;

 private:
  std::filesystem::path root_;
  std::map<std::string, std::string> goldens_;
};

struct Result {
  int status = -1;  // exit status, -1 when a signal ended it
  int signal = 0;
  bool hung = false;         // still going after the guard's minute: killed
  bool signal_sent = false;  // the plan's signal reached the run while it went
  std::string out;           // standard output, unless the plan closed it
  std::string err;
};

Result run(const Tree& tree, const Plan& plan);

}  // namespace soak
