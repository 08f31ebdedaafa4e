/*
 * Keeps listener state in the file system alone, so one run of the tool sees what earlier runs
 * did. Setting up a listener makes its folder, which storing a message relies on and does not
 * create.
 */
#include "tool/juxery.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace jux {
namespace fs = std::filesystem;

// Slashes are outside the allowed set and a leading dot is refused, so .. cannot pass as a folder
// name.
bool valid_id(std::string_view id) {
  if (id.empty() || id.size() > 64 || id.front() == '-' || id.front() == '.') return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

void Juxery::set_up(const std::string& id) const {
  fs::create_directories(dir(id));
  std::ofstream ready(dir(id) / "ready", std::ios::trunc);
  if (!ready) throw std::runtime_error("cannot create " + (dir(id) / "ready").string());
}

bool Juxery::online(const std::string& id) const { return fs::exists(dir(id) / "ready"); }

void Juxery::store(const std::string& to, std::string_view from, std::string_view message) const {
  std::ofstream inbox(dir(to) / "inbox", std::ios::binary | std::ios::app);
  // The byte count marks where a message ends even if it holds line feeds; binary mode keeps that
  // count exact.
  inbox << "From " << from << ' ' << message.size() << '\n' << message << '\n';
  if (!inbox) throw std::runtime_error("cannot store the message for " + to);
}

// Only the marker goes; the folder and inbox stay, so the id is still listed as offline.
bool Juxery::stop(const std::string& id) const { return fs::remove(dir(id) / "ready"); }

std::vector<std::string> Juxery::ids(bool include_offline) const {
  std::vector<std::string> found;
  std::error_code ec;
  // With the error code, a root that does not exist yet gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(root_, ec)) {
    std::string id = entry.path().filename().string();
    if (entry.is_directory() && (include_offline || online(id))) found.push_back(id);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace jux
