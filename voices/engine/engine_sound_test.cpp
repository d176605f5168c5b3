// The shipped data through the synthesizer: zelbar wav speaks a few
// sentences with the build's own library and database, and the sound has
// the length the phoneme lines ask for and the level of speech.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::engine_data {
namespace {

namespace fs = std::filesystem;
using testing::BuildDir;
using testing::ProgramResult;
using testing::RunProgram;

ProgramResult Zelbar(const std::vector<std::string>& args) {
  return RunProgram(
      "zelbar", args,
      {{"ZELBAR_WINDIR", BuildDir() + "/data/windows"}, {"ZELBAR_DATA", BuildDir() + "/data"}});
}

// The samples of a 16-bit mono WAV file written by zelbar wav.
std::vector<int16_t> ReadSamples(const fs::path& file) {
  const std::string bytes = testing::ReadBytes(file);
  std::vector<int16_t> samples;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                           static_cast<uint8_t>(bytes[i + 1]) << 8));
  }
  return samples;
}

struct Timing {
  int total_ms = 0;
  int pause_ms = 0;
  int phonemes = 0;
};

// What zelbar pho asks of the synthesizer for a text (at factor 1).
Timing PhoTiming(const std::string& text) {
  const ProgramResult r = Zelbar({"pho", text});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  Timing t;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == ';') continue;
    std::istringstream fields(line);
    std::string symbol;
    int ms = 0;
    fields >> symbol >> ms;
    t.total_ms += ms;
    if (symbol == "_") t.pause_ms += ms;
    ++t.phonemes;
  }
  return t;
}

double Decibels(double rms) {
  return 20.0 * std::log10(rms / 32768.0);
}

class EngineSound : public ::testing::TestWithParam<const char*> {};

TEST_P(EngineSound, SpeechHasItsLengthAndTheLevelOfSpeech) {
  const std::string text = GetParam();  // UTF-8, as typed
  testing::TempFolder dir;
  const fs::path wav = dir.path() / "frase.wav";
  // Rate -3 gives the factor 1 that zelbar pho times with.
  const ProgramResult r = Zelbar({"wav", "--rate", "-3", wav.string(), text});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<int16_t> samples = ReadSamples(wav);
  const Timing t = PhoTiming(text);
  ASSERT_GT(t.phonemes, 5);

  // Length: the sum of the durations, within a millisecond per phoneme.
  const double ms = static_cast<double>(samples.size()) / 16.0;
  EXPECT_NEAR(ms, t.total_ms, t.phonemes) << text;

  // Level: loud enough to hear, not clipped; the time between the pauses is
  // mostly sound (20 ms frames above -40 dB full scale).
  double sum = 0;
  int peak = 0;
  for (const int16_t s : samples) {
    sum += static_cast<double>(s) * s;
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  const double rms_db = Decibels(std::sqrt(sum / static_cast<double>(samples.size())));
  EXPECT_GT(rms_db, -30.0) << text;
  EXPECT_LT(rms_db, -12.0) << text;
  EXPECT_LT(peak, 32000) << text;
  size_t loud_frames = 0;
  for (size_t at = 0; at + 320 <= samples.size(); at += 320) {
    double frame = 0;
    for (size_t i = at; i < at + 320; ++i) frame += static_cast<double>(samples[i]) * samples[i];
    if (Decibels(std::sqrt(frame / 320)) > -40.0) ++loud_frames;
  }
  const double speech_frames = (t.total_ms - t.pause_ms) / 20.0;
  EXPECT_GT(static_cast<double>(loud_frames), 0.7 * speech_frames) << text;
}

// Settings past what the voice can say speak as at the nearest that it can:
// a pitch of -11 or below once gave 0 Hz targets and silence, a rate above 10
// durations of nothing.
TEST(EngineSettings, APitchOrRateBeyondTheVoiceSpeaksAsAtItsEdge) {
  const std::string text = "O menino come bolo.";
  testing::TempFolder dir;
  auto speak = [&](const std::string& option, const std::string& value) {
    const fs::path wav = dir.path() / (option + value + ".wav");
    const ProgramResult r = Zelbar({"wav", option, value, wav.string(), text});
    EXPECT_EQ(r.exit_code, 0) << option << " " << value << ": " << r.err;
    return ReadSamples(wav);
  };
  struct Case {
    const char* option;
    const char* value;
    const char* edge;
  };
  const Case cases[] = {
      {"--pitch", "-11", "-4"}, {"--pitch", "-40", "-4"}, {"--pitch", "-8", "-4"},
      {"--pitch", "25", "11"},  {"--rate", "12", "0"},    {"--rate", "40", "0"},
  };
  for (const Case& c : cases) {
    const std::vector<int16_t> samples = speak(c.option, c.value);
    ASSERT_GT(samples.size(), 16000u) << c.option << " " << c.value;
    double sum = 0;
    for (const int16_t v : samples) sum += static_cast<double>(v) * v;
    EXPECT_GT(Decibels(std::sqrt(sum / static_cast<double>(samples.size()))), -30.0)
        << c.option << " " << c.value;
    EXPECT_EQ(samples, speak(c.option, c.edge)) << c.option << " " << c.value;
  }
}

INSTANTIATE_TEST_SUITE_P(Sentences, EngineSound,
                         ::testing::Values("ASSIM FALOU O VOZAVIV", "O menino come bolo.",
                                           "Você vem amanhã?", "Que beleza!",
                                           "Comprei maçãs, peras e uvas."));

}  // namespace
}  // namespace zb::engine_data
