// Test support for whatever plays sound: the virtual clock, a fresh fake
// console, everything played recorded to out.wav of a temporary folder and
// read back from the recording and its log, and WAV bytes to play.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "console_link/testing/fake_console.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "sound/wav_header.h"
#include "sound/wav_player.h"
#include "tests/temp_folder.h"

namespace zb::testing {

// The name this platform's sound card backend is chosen by.
#if defined(_WIN32)
inline constexpr const char* kSoundCardBackend = "waveout";
#else
inline constexpr const char* kSoundCardBackend = "sdl";
#endif

inline std::string Le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

// The 16-byte "fmt " body of a PCM format.
inline std::string PcmFormatBody(uint32_t rate, uint16_t bits, uint16_t channels) {
  return std::string("\x01\x00", 2) + std::string{static_cast<char>(channels), 0} + Le32(rate) +
         Le32(rate * channels * bits / 8) +
         std::string{static_cast<char>(channels * bits / 8), 0, static_cast<char>(bits), 0};
}

// A canonical 8-bit mono file of 11025 samples per second, every sample
// byte fill.
inline std::string EightBitMonoWave(size_t samples, char fill) {
  std::string bytes(kWaveHeaderSize + samples, fill);
  MakeWaveHeader(std::span(reinterpret_cast<uint8_t*>(bytes.data()), kWaveHeaderSize),
                 static_cast<uint32_t>(samples), 11025, 8, 1);
  return bytes;
}

// One line of the record device's log.
struct LoggedBlock {
  uint32_t rate, bits, channels, bytes;
  bool operator==(const LoggedBlock&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const LoggedBlock& b) {
  return os << b.rate << " " << b.bits << " " << b.channels << " " << b.bytes;
}

class RecordedSoundTest : public ::testing::Test {
 protected:
  // The recording is closed before its folder goes: Windows keeps a folder
  // that holds an open file.
  ~RecordedSoundTest() override {
    StopWave();
    platform::SelectAudioBackend("null");
  }

  void SetUp() override {
    StartRecording();
    WavPlayerInitialise();
  }

  // The virtual clock, a fresh fake console and a fresh recording.
  void StartRecording() {
    platform::UseVirtualClock();
    FakeConsoleReset();
    Record();
  }

  // Everything played from now on goes to a fresh recording.
  void Record() {
    std::filesystem::remove(dir_ / "out.wav");
    ASSERT_TRUE(platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string()));
  }

  // The blocks handed to the device so far.
  std::vector<LoggedBlock> Log() const {
    std::istringstream in(ReadBytes(dir_ / "out.wav.log"));
    std::vector<LoggedBlock> blocks;
    LoggedBlock b;
    while (in >> b.rate >> b.bits >> b.channels >> b.bytes) blocks.push_back(b);
    return blocks;
  }
  // Their sizes.
  std::vector<uint32_t> Blocks() const {
    std::vector<uint32_t> sizes;
    for (const LoggedBlock& b : Log()) sizes.push_back(b.bytes);
    return sizes;
  }
  // The samples recorded so far.
  std::string Recorded() const {
    const std::string all = ReadBytes(dir_ / "out.wav");
    return all.size() > kWaveHeaderSize ? all.substr(kWaveHeaderSize) : "";
  }

  // An EightBitMonoWave file below the folder.
  void WriteWave(const std::string& name, size_t samples, char fill) const {
    dir_.Write(name, EightBitMonoWave(samples, fill));
  }

  TempFolder dir_;
};

}  // namespace zb::testing
