#pragma once
// The stand-in tool's state: one folder per listener id under
// $KVO_HOME/juxery; a listener is online while its `ready` file exists.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jux {

// Ids name folders, so only plain names are accepted.
bool valid_id(std::string_view id);

class Juxery {
 public:
  explicit Juxery(std::filesystem::path state_root) : root_(std::move(state_root) / "juxery") {}

  void set_up(const std::string& id) const;            // makes the listener online
  bool online(const std::string& id) const;
  void store(const std::string& to, std::string_view from, std::string_view message) const;
  bool stop(const std::string& id) const;              // true when it was online
  std::vector<std::string> ids(bool include_offline) const;  // sorted

 private:
  std::filesystem::path dir(const std::string& id) const { return root_ / id; }
  std::filesystem::path root_;
};

}  // namespace jux
