// Test support for the speech service: a settings file in a temporary
// Windows folder, a small voice on drive D: (an empty inventory, no rules,
// so a letter run is played as the recorded names of its letters), and
// everything played recorded and read back by name.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console_link/testing/fake_console.h"
#include "diphone/synthesizer.h"
#include "platform/system/testing/environment.h"
#include "service/startup.h"
#include "sound/testing/recorded_sound.h"
#include "sound/wav_header.h"
#include "sound/wav_player.h"
#include "speech/engine.h"
#include "tests/drive_folder.h"

namespace zb::testing {

class SpeechServiceTest : public RecordedSoundTest {
 protected:
  static constexpr size_t kRecordingLength = 300;

  // The player is set up by the speech service's own initialisation.
  void SetUp() override {
    StartRecording();
    SpeechComponentsInitialise();
    zb::testing::SetEnv("ZELBAR_WINDIR", (dir_ / "win").string());
    drive_D_.emplace('D', dir_ / "d");
    Voice("d/difones", "TESTE");
    std::filesystem::create_directories(dir_ / "d/letras");
  }
  void TearDown() override {
    diphone::DiphoneSynthFinish();
    StopWave();
    for (auto route : {EngineRoute::kZuvraTts, EngineRoute::kSapi5, EngineRoute::kSapi5Second,
                       EngineRoute::kSapi4}) {
      InstallSpeechEngine(route, nullptr);
    }
    zb::testing::UnsetEnv("ZELBAR_WINDIR");
    drive_D_.reset();
  }

  // A path on drive D:, the test's folder d ("\\letras").
  std::string D(std::string_view rest) const { return (*drive_D_)(rest); }

  // ZELBAR.INI of the Windows folder: the folders of the test voice, then
  // the lines given. (DIRLETRAS is the same key as dirLetras: the
  // recorded word sounds come from the letter folder too.)
  void Settings(const std::string& lines) {
    dir_.Write("win/ZELBAR.INI", "[TRADUTOR]\r\ndirLetras=" + D("\\letras") +
                                     "\r\nDIRDIFONES=" + D("\\difones") + "\r\n" + lines);
  }

  // An empty inventory and empty rules and exceptions files.
  void Voice(const std::string& folder, const std::string& name) {
    dir_.Write(folder + "/" + name + ".IND", "");
    dir_.Write(folder + "/" + name + ".DIF", "");
    dir_.Write(folder + "/regras.rgr", "");
    dir_.Write(folder + "/portug.exc", "");
  }

  // A recording of kRecordingLength bytes of one value, read back as name.
  void Recording(const std::string& file, uint8_t value, const std::string& name) {
    WriteWave(file, kRecordingLength, static_cast<char>(value));
    names_[value] = name;
  }

  // The recorded name of every printable ASCII character, of value its code.
  void Letters() {
    for (int c = 33; c <= 126; ++c) {
      Recording("d/letras/_" + std::to_string(c) + ".wav", static_cast<uint8_t>(c),
                std::string(1, static_cast<char>(c)));
    }
  }

  std::vector<std::string> RawBlocks() const {
    const std::string recorded = ReadBytes(dir_ / "out.wav");
    std::vector<std::string> blocks;
    size_t at = kWaveHeaderSize;
    for (const uint32_t size : Blocks()) {
      blocks.push_back(recorded.substr(at, size));
      at += size;
    }
    return blocks;
  }

  // What was played, block by block (" | " between blocks): the names of
  // the recordings in order, "click" and "tone" for the two signals, "_"
  // for silence and "?" for anything else.
  std::string Played() const {
    static constexpr uint8_t kTone[8] = {128, 112, 96, 80, 64, 80, 96, 112};
    std::string text;
    for (std::string block : RawBlocks()) {
      if (!text.empty()) text += " |";
      // The player ends a block on a silent byte: count it with the run
      // before it.
      if (block.size() > 1) block.back() = block[block.size() - 2];
      if (block.size() == 512 && std::equal(kTone, kTone + 8, block.begin(), [](uint8_t t, char b) {
            return t == static_cast<uint8_t>(b);
          })) {
        text += " tone";
        continue;
      }
      if (block.size() == 256 &&
          std::all_of(block.begin(), block.begin() + 64,
                      [](char b) {
                        return static_cast<uint8_t>(b) >= 128 && static_cast<uint8_t>(b) < 188;
                      }) &&
          std::all_of(block.begin() + 64, block.end(),
                      [](char b) { return static_cast<uint8_t>(b) == 128; })) {
        text += " click";
        continue;
      }
      for (size_t i = 0; i < block.size();) {
        size_t j = i;
        while (j < block.size() && block[j] == block[i]) ++j;
        const auto value = static_cast<uint8_t>(block[i]);
        const auto name = names_.find(value);
        if (value == 128) {
          text += " _";
        } else if (name == names_.end()) {
          text += " ?";
        } else {
          // A run shorter than half a recording is not one of them.
          const size_t n = (j - i + kRecordingLength / 2) / kRecordingLength;
          if (n == 0) text += " ?";
          for (size_t k = 0; k < n; ++k) text += " " + name->second;
        }
        i = j;
      }
    }
    return text.empty() ? text : text.substr(1);
  }

  // The number of 50 ms steps the console was asked to wait.
  static size_t PauseSteps() {
    const auto& delays = FakeConsoleDelays();
    return static_cast<size_t>(std::count(delays.begin(), delays.end(), 50));
  }

  std::map<uint8_t, std::string> names_;
  std::optional<DriveFolder> drive_D_;
};

// Drive C:'s default folders (c:\qelmar\...) taken from a folder of the
// test's while it lives. On Linux drive C: is mapped to the folder; on
// Windows C: is the system's own, and a path on it that is not there is
// looked up below the data root, here the folder.
class DefaultsOnDriveC {
 public:
  explicit DefaultsOnDriveC(const std::filesystem::path& folder) {
#if defined(_WIN32)
    SetEnv(kVariable, platform::Cp1252OfPath(folder));
#else
    SetEnv(kVariable, folder.string());
#endif
  }
  ~DefaultsOnDriveC() {
    UnsetEnv(kVariable);
  }
  DefaultsOnDriveC(const DefaultsOnDriveC&) = delete;
  DefaultsOnDriveC& operator=(const DefaultsOnDriveC&) = delete;

 private:
#if defined(_WIN32)
  static constexpr const char* kVariable = "ZELBAR_DATA";
#else
  static constexpr const char* kVariable = "ZELBAR_DRIVE_C";
#endif
};

}  // namespace zb::testing
