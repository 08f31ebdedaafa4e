#pragma once
// The golden suite's nine scenarios, by name in name order, as its listing
// and its reports show them.

#include <string>
#include <vector>

namespace test_support {

inline const std::vector<std::string> kScenarioNames = {
    "golden_cleanup_session_empty", "golden_deliver",      "golden_deliver_no_target",
    "golden_list_empty",            "golden_session_resume_empty", "golden_setup",
    "golden_stop_all",              "golden_stop_nonexistent",     "golden_unknown_cmd"};

}  // namespace test_support
