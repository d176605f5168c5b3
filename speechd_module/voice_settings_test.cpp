/*
 * Checks how SET lines change a VoiceSettings and how its numbers become engine factors. The first
 * three tests each feed name and value pairs through ApplySetting into one struct, so every line
 * acts on what earlier ones left and the order of the lists matters. The last two call the
 * conversion functions directly, at the ends and middle of the scale and, for rate and pitch, at
 * each step between.
 */
#include "speechd_module/voice_settings.h"

#include <gtest/gtest.h>

namespace zb::speechd {
namespace {

TEST(VoiceSettings, SetLinesChangeWhatTheyName) {
  VoiceSettings s;
  // The pitch_range line comes after pitch, so the check for -10 also shows that the unused name
  // does not overwrite it.
  const std::pair<const char*, const char*> lines[] = {
      {"rate", "20"},          {"pitch", "-10"},
      {"volume", "150"},       {"punctuation_mode", "most"},
      {"spelling_mode", "on"}, {"cap_let_recogn", "icon"},
      {"language", "pt-br"},   {"synthesis_voice", "zelbar-difone"},
      {"pitch_range", "50"},
  };
  for (const auto& [name, value] : lines) ApplySetting(s, name, value);
  EXPECT_EQ(s.rate, 20);
  EXPECT_EQ(s.pitch, -10);
  EXPECT_EQ(s.volume, 100);  // held to the scale
  EXPECT_EQ(s.punctuation, PunctuationMode::kMost);
  EXPECT_TRUE(s.spelling);
  EXPECT_EQ(s.capitals, CapitalMode::kIcon);
  EXPECT_EQ(s.voice, Voice::kDiphone);
}

TEST(VoiceSettings, NullAndUnreadableValuesLeaveTheSettings) {
  VoiceSettings s;
  // Starting away from the defaults exposes a bad value that resets a field instead of leaving it
  // alone.
  s.rate = 30;
  s.punctuation = PunctuationMode::kAll;
  for (const auto& [name, value] :
       std::initializer_list<std::pair<const char*, const char*>>{{"rate", "NULL"},
                                                                  {"rate", "fast"},
                                                                  {"rate", "12x"},
                                                                  {"rate", ""},
                                                                  {"punctuation_mode", "NULL"},
                                                                  {"punctuation_mode", "lots"},
                                                                  {"spelling_mode", "yes"},
                                                                  {"unknown", "1"}}) {
    ApplySetting(s, name, value);
  }
  EXPECT_EQ(s.rate, 30);
  EXPECT_EQ(s.punctuation, PunctuationMode::kAll);
  EXPECT_FALSE(s.spelling);
  ApplySetting(s, "rate", "-99999999999999999999");
  EXPECT_EQ(s.rate, 30);  // out of any integer's range: not read
  // Unlike the number before it, -500 fits an integer, so it is read and then held to -100.
  ApplySetting(s, "rate", "-500");
  EXPECT_EQ(s.rate, -100);
}

TEST(VoiceSettings, AnyOtherVoiceNameIsTheEngine) {
  VoiceSettings s;
  // The diphone voice comes first so that NULL has a choice to undo; the names after it start from
  // the engine.
  for (const char* name : {"zelbar-difone", "NULL", "bleaaaarg", "zelbar", ""}) {
    ApplySetting(s, "synthesis_voice", name);
    // The string_view compares characters; two plain char pointers would compare addresses.
    EXPECT_EQ(s.voice, std::string_view(name) == "zelbar-difone" ? Voice::kDiphone : Voice::kEngine)
        << name;
  }
}

TEST(VoiceSettings, RateAndPitchFollowTheScaleSmoothly) {
  EXPECT_DOUBLE_EQ(DurationFactorForRate(0), 0.8);
  EXPECT_NEAR(DurationFactorForRate(-100), 2.4, 1e-9);
  EXPECT_NEAR(DurationFactorForRate(100), 0.8 / 3, 1e-9);
  EXPECT_DOUBLE_EQ(DurationFactorForRate(500), DurationFactorForRate(100));
  EXPECT_DOUBLE_EQ(PitchFactorForPitch(0), 1.0);
  EXPECT_NEAR(PitchFactorForPitch(100), 1.5, 1e-9);
  EXPECT_NEAR(PitchFactorForPitch(-100), 1 / 1.5, 1e-9);
  // Every step of the scale changes the factor a little, the same way.
  for (int v = -100; v < 100; ++v) {
    EXPECT_GT(DurationFactorForRate(v), DurationFactorForRate(v + 1));
    // Spreading a factor of 3 evenly by ratio over 100 steps gives about 1.011 per step, so 1.02
    // catches a jump.
    EXPECT_LT(DurationFactorForRate(v) / DurationFactorForRate(v + 1), 1.02);
    EXPECT_LT(PitchFactorForPitch(v), PitchFactorForPitch(v + 1));
  }
}

TEST(VoiceSettings, VolumeIsAGain) {
  EXPECT_DOUBLE_EQ(GainForVolume(0), 1.0);
  EXPECT_DOUBLE_EQ(GainForVolume(-100), 0.0);
  // Halfway down is half the amplitude, so the gain is not on a decibel curve.
  EXPECT_DOUBLE_EQ(GainForVolume(-50), 0.5);
  EXPECT_DOUBLE_EQ(GainForVolume(100), 2.0);
}

}  // namespace
}  // namespace zb::speechd
