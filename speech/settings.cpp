#include "speech/settings.h"

#include <optional>
#include <vector>

#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"

namespace zb {
namespace {

constexpr size_t kValueBuffer = 255;
constexpr const char* kSettingsFile = "ZELBAR.INI";

std::string& StartDirectoryText() {
  static std::string folder;
  return folder;
}

// The bare name when ZELBAR.INI is in the Windows folder, in either of its
// layers (the profile functions look it up there), else the one in
// StartDirectory; with StartDirectory still empty that is the root of the
// current drive.
std::string SettingsFile() {
  if (!platform::WindowsFolderFiles(kSettingsFile).empty()) return kSettingsFile;
  return StartDirectory() + "\\" + kSettingsFile;
}

std::string ProgramFolder(const std::string& file) {
  std::string folder = platform::ReadProfileString("ZELBAR", "PGMZELBAR", "", kValueBuffer, file);
  if (folder.empty() || folder.front() == '@') return StartDirectory();
  return folder;
}

}  // namespace

const std::string& StartDirectory() {
  return StartDirectoryText();
}

void SetStartDirectory(std::string_view folder) {
  std::string text(folder);
  if (!text.empty() && text.back() == '\\') text.pop_back();
  StartDirectoryText() = text;
}

void RecordStartDirectory() {
  SetStartDirectory(platform::CurrentFolder());
}

std::string ReadSetting(std::string_view section, std::string_view key) {
  const std::string file = SettingsFile();
  std::string value = platform::ReadProfileString(section.empty() ? "ZELBAR" : section, key, "",
                                                  kValueBuffer, file);
  // Only the "@"s of the value as read are expanded, each at most once: a
  // program folder that itself holds "@\" would otherwise be expanded again
  // after every insertion, without end. For any other program folder this
  // gives what replacing the first "@\" over and over gives.
  std::vector<bool> from_value(value.size(), true);
  // Read at the first "@" only: the file does not change meanwhile.
  std::optional<std::string> program_folder;
  auto expand_at = [&](size_t at) {
    if (!program_folder) program_folder = ProgramFolder(file);
    const std::string& prefix = *program_folder;
    value.replace(at, 1, prefix);
    from_value.erase(from_value.begin() + static_cast<std::ptrdiff_t>(at));
    from_value.insert(from_value.begin() + static_cast<std::ptrdiff_t>(at), prefix.size(), false);
  };
  while (!value.empty()) {
    if (value.front() == '@' && from_value.front()) {
      expand_at(0);
      continue;
    }
    size_t at = 0;
    while (at + 1 < value.size() &&
           !(value[at] == '@' && value[at + 1] == '\\' && from_value[at])) {
      ++at;
    }
    if (at + 1 >= value.size()) break;
    expand_at(at);
  }
  return value;
}

}  // namespace zb
