// For tests of the layered Windows folder: a data root whose "windows"
// folder holds the shipped files, and a user's configuration folder
// ($XDG_CONFIG_HOME/zelbar, on Windows %APPDATA%\zelbar) that exists only
// once a test makes it.
// ZELBAR_WINDIR is unset meanwhile; the environment is restored at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/testing/environment.h"
#include "tests/temp_folder.h"

namespace zb::testing {

class SettingsLayers {
 public:
  SettingsLayers() {
    std::filesystem::create_directories(Shipped());
    Set("ZELBAR_DATA", (folder_ / "data").string());
#if defined(_WIN32)
    Set("APPDATA", (folder_ / "config").string());
#else
    Set("XDG_CONFIG_HOME", (folder_ / "config").string());
#endif
    Set("ZELBAR_WINDIR", std::nullopt);
  }
  ~SettingsLayers() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        SetEnv(it->first, *it->second);
      } else {
        UnsetEnv(it->first);
      }
    }
  }
  SettingsLayers(const SettingsLayers&) = delete;
  SettingsLayers& operator=(const SettingsLayers&) = delete;

  std::filesystem::path Shipped() const {
    return folder_ / "data/windows";
  }
  std::filesystem::path User() const {
    return folder_ / "config/zelbar";
  }

  void WriteShipped(std::string_view name, std::string_view text) const {
    folder_.Write("data/windows/" + std::string(name), text);
  }
  // Makes the user's folder too.
  void WriteUser(std::string_view name, std::string_view text) const {
    folder_.Write("config/zelbar/" + std::string(name), text);
  }
  void MakeUserFolder() const {
    std::filesystem::create_directories(User());
  }

  const TempFolder& folder() const {
    return folder_;
  }

 private:
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      SetEnv(name, *value);
    } else {
      UnsetEnv(name);
    }
  }

  TempFolder folder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace zb::testing
