#include "voices/builder/espeak_voice_file.h"

#include <espeak-ng/speak_lib.h>

#include <system_error>

namespace zb::voices {
namespace {

namespace fs = std::filesystem;

// The shortest buffer espeak-ng 1.51 copies a voice file's name into is 40
// bytes with its terminator (LoadVoice's voicename and voice_identifier, the
// voice stack's voice_name); espeak_SetVoiceByFile's own is 60.
constexpr size_t kLongestName = 39;

// Makes a folder the current one for as long as it lives, then goes back to
// the folder that was current before.
class CurrentFolderGuard {
 public:
  explicit CurrentFolderGuard(const fs::path& folder) {
    previous_ = fs::current_path(error_);
    if (error_) {
      error_message_ = "the current folder is unknown: " + error_.message();
      return;
    }
    fs::current_path(folder, error_);
    if (error_) {
      error_message_ = "cannot enter " + folder.string() + ": " + error_.message();
      return;
    }
    entered_ = true;
  }
  ~CurrentFolderGuard() { Restore(); }
  CurrentFolderGuard(const CurrentFolderGuard&) = delete;
  CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

  // Empty when the folder is current; else why not.
  const std::string& error() const { return error_message_; }

  // Goes back to the previous folder; empty when that worked, else why not.
  std::string Restore() {
    if (!entered_) return {};
    entered_ = false;
    std::error_code ec;
    fs::current_path(previous_, ec);
    if (ec) return "cannot go back to " + previous_.string() + ": " + ec.message();
    return {};
  }

 private:
  fs::path previous_;
  std::error_code error_;
  std::string error_message_;
  bool entered_ = false;
};

}  // namespace

std::string EspeakVoiceFileNameProblem(std::string_view name) {
  const std::string quoted = "\"" + std::string(name) + "\"";
  if (name.empty()) return "the voice file's name is empty";
  if (name.size() > kLongestName)
    return "the voice file's name " + quoted + " is longer than " + std::to_string(kLongestName) +
           " bytes, which espeak-ng cuts";
  for (const char c : name) {
    if (c >= 'A' && c <= 'Z')
      return "the voice file's name " + quoted +
             " has a capital letter, which espeak-ng lowercases";
    if (c == '+')
      return "the voice file's name " + quoted +
             " has a \"+\", which espeak-ng takes for a variant";
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return "the voice file's name " + quoted +
             " has a character other than lowercase letters, digits and \"_\"";
  }
  if (name.front() < 'a' || name.front() > 'z')
    return "the voice file's name " + quoted + " does not start with a lowercase letter";
  return {};
}

Status LoadEspeakVoiceFile(const fs::path& folder, std::string_view name) {
  if (std::string problem = EspeakVoiceFileNameProblem(name); !problem.empty())
    return Error{problem};
  const fs::path file = folder / name;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return Error{"there is no voice file " + file.string()};

  CurrentFolderGuard guard(folder);
  if (!guard.error().empty()) return Error{guard.error()};
  const std::string relative(name);
  const espeak_ERROR loaded = espeak_SetVoiceByFile(relative.c_str());
  if (std::string back = guard.Restore(); !back.empty()) return Error{back};
  if (loaded != EE_OK) return Error{"espeak-ng cannot load the voice file " + file.string()};
  return Ok();
}

}  // namespace zb::voices
