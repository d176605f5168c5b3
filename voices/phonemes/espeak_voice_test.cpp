/*
 * Speaks once from phoneme mnemonics and once from text, with a work folder whose path has at
 * least 250 characters, and expects audible sound with phoneme events both times. Problems travel
 * as strings, the empty one meaning success.
 */
#include "voices/phonemes/espeak_voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/temp_folder.h"
#include "voices/espeak_testing.h"

namespace zb::voicebuild {
namespace {

namespace fs = std::filesystem;

// What is wrong with an utterance that should be speech; empty when nothing.
std::string NotSpeech(const std::string& input, const Utterance& u) {
  float peak = 0;
  for (const float s : u.samples) peak = std::max(peak, std::fabs(s));
  // At 22050 Hz, 1000 samples last about 45 ms. Tested before the peak, so an empty utterance is
  // reported by its length, not as silent.
  if (u.samples.size() < 1000) return input + ": " + std::to_string(u.samples.size()) + " samples";
  if (peak < 0.03f) return input + ": silent, peak " + std::to_string(peak);
  if (u.events.empty()) return input + ": no phoneme events";
  return {};
}

TEST(EspeakFlatVoice, SpeaksFromAWorkFolderInAHostilePath) {
  zb::testing::TempFolder temp;
  const fs::path work = zb::voices::testing::HostileFolder(temp.path());
  ASSERT_GE(zb::voices::testing::CharacterCount(work), 250u);
  // Taken before the voice exists, to show whether constructing it changes the current folder.
  const fs::path before = fs::current_path();

  EXPECT_EQ(zb::voices::testing::InOwnProcess([&]() -> std::string {
              EspeakVoice voice(work, 119, 175);  // throws when espeak-ng refuses
              if (fs::current_path() != before) return "now in " + fs::current_path().string();
              // Must match the file name the EspeakVoice constructor writes.
              if (!fs::is_regular_file(work / "ptbrflat")) return "no ptbrflat in the work folder";
              const std::string phonemes = "_:'a:a:_:";
              if (std::string e = NotSpeech(phonemes, voice.SpeakPhonemes(phonemes)); !e.empty())
                return e;
              const std::string text = "Olá, mundo.";
              return NotSpeech(text, voice.SpeakText(text));
            }),
            "");
}

}  // namespace
}  // namespace zb::voicebuild
