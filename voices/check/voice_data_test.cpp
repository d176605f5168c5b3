// The rendered voice as the build lays it into the data root: the inventory
// index and data, the letter recordings and number words, the text files
// and the shipped settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "base/text.h"
#include "platform/system/profile.h"
#include "tests/temp_folder.h"
#include "voices/builder/recordings.h"
#include "voices/builder/unit_table.h"
#include "voices/builder/voice_files.h"
#include "voices/check/voice_paths.h"

namespace zb::voices {
namespace {

// Samples that differ from the 8-bit zero level by at least this are sound.
constexpr int kAudible = 2;
constexpr size_t kEdge = 110;     // 10 ms at 11025 a second
constexpr size_t kClosure = 275;  // the silence before a voiceless burst

bool Audible(const uint8_t* begin, const uint8_t* end) {
  return std::any_of(begin, end, [](uint8_t s) { return std::abs(int(s) - 128) >= kAudible; });
}

TEST(VoiceData, IndexIsSortedAndWellFormed) {
  for (const char* voice : kInventories) {
    const auto index = ReadFileBytes(DiphonesDir() / (std::string(voice) + ".IND"));
    const auto data = ReadFileBytes(DiphonesDir() / (std::string(voice) + ".DIF"));
    ASSERT_TRUE(index && data) << voice;
    ASSERT_EQ(index->size() % kIndexRecordSize, 0u);
    const auto records = ParseIndex(*index);
    ASSERT_GT(records.size(), 300u);
    uint32_t next = 0;
    for (size_t i = 0; i < records.size(); ++i) {
      const auto& r = records[i];
      const uint8_t length = (*index)[i * kIndexRecordSize];
      EXPECT_TRUE(length >= 2 && length <= 8) << r.name;
      EXPECT_EQ(r.name, AsciiUpper(r.name));
      if (i > 0) {
        EXPECT_LT(records[i - 1].name, r.name) << "order at " << r.name;
      }
      EXPECT_GT(r.length, 0u) << r.name;
      EXPECT_EQ(r.offset, next) << r.name;  // units lie end to end
      next = r.offset + r.length;
    }
    EXPECT_EQ(next, data->size());
  }
}

TEST(VoiceData, InventoryHoldsEveryUnitOfTheTable) {
  std::set<std::string> expected;
  for (const auto& r : InventoryRecipes()) expected.insert(r.name);
  for (const auto& j : JoinedRecipes()) expected.insert(j.name);
  for (const char* voice : kInventories) EXPECT_EQ(InventoryNames(voice), expected) << voice;
}

TEST(VoiceData, UnitsAreTrimmedAndLevelled) {
  std::set<std::string> closure;
  for (const auto& r : InventoryRecipes()) {
    if (r.closure) closure.insert(r.name);
  }
  for (const auto& j : JoinedRecipes()) {
    if (closure.contains(j.first)) closure.insert(j.name);
  }
  for (const char* voice : kInventories) {
    const auto index = ReadFileBytes(DiphonesDir() / (std::string(voice) + ".IND"));
    const auto data = ReadFileBytes(DiphonesDir() / (std::string(voice) + ".DIF"));
    ASSERT_TRUE(index && data);
    double vowel_rms_sum = 0;
    int vowels = 0;
    for (const auto& r : ParseIndex(*index)) {
      const uint8_t* begin = data->data() + r.offset;
      const uint8_t* end = begin + r.length;
      // A voiceless stop begins with its closure; nothing else with silence.
      const uint8_t* sound = begin;
      if (closure.contains(r.name)) {
        ASSERT_GT(r.length, kClosure) << r.name;
        sound += kClosure;
        EXPECT_FALSE(Audible(begin, sound)) << r.name;
      }
      // Short units (a tap, a burst) are checked over half their length.
      const size_t edge = std::min<size_t>(kEdge, (end - sound) / 2);
      ASSERT_GT(edge, 0u) << r.name;
      EXPECT_TRUE(Audible(sound, sound + edge)) << voice << " " << r.name << " starts silent";
      EXPECT_TRUE(Audible(end - edge, end)) << voice << " " << r.name << " ends silent";
      if (r.name.size() >= 3 && r.name.find_first_of("AEIOU") != std::string::npos) {
        double sum = 0;
        for (const uint8_t* p = end - 400; p < end; ++p) sum += (*p - 128.0) * (*p - 128.0);
        vowel_rms_sum += std::sqrt(sum / 400);
        ++vowels;
      }
    }
    // The vowels sit well above the 8-bit floor without crowding full scale.
    const double mean = vowel_rms_sum / vowels;
    EXPECT_GT(mean, 10) << voice;
    EXPECT_LT(mean, 40) << voice;
  }
}

// The root mean square of the steps between samples within 10 ms of at,
// the step at it left out: the sound's own spread there.
double SpreadAround(std::span<const uint8_t> s, size_t at) {
  double sum = 0;
  int n = 0;
  for (size_t j = at > kEdge ? at - kEdge : 1; j < std::min(s.size(), at + kEdge); ++j) {
    if (j != at) sum += std::pow(double(s[j]) - s[j - 1], 2), ++n;
  }
  return n > 0 ? std::sqrt(sum / n) : 0;
}

TEST(VoiceData, SoundStopsAndStartsWithoutAStepAtSilenceInsideAUnit) {
  // The silence between a stop's burst and its vowel: the synthesizer plays
  // it as it is, so the burst must not stop on a step that is heard (more
  // than a few levels, and more than the sound's own spread around it).
  constexpr size_t kGap = 12;
  constexpr int kHeard = 4;
  for (const char* voice : kInventories) {
    const auto index = ReadFileBytes(DiphonesDir() / (std::string(voice) + ".IND"));
    const auto data = ReadFileBytes(DiphonesDir() / (std::string(voice) + ".DIF"));
    ASSERT_TRUE(index && data);
    size_t gaps = 0;
    for (const auto& r : ParseIndex(*index)) {
      const auto s = std::span<const uint8_t>(*data).subspan(r.offset, r.length);
      size_t i = 0;
      while (i < s.size() && s[i] == 128) ++i;  // a closure before the burst
      while (i < s.size()) {
        if (s[i] != 128) {
          ++i;
          continue;
        }
        const size_t begin = i;
        while (i < s.size() && s[i] == 128) ++i;
        if (i == s.size() || i - begin < kGap) continue;
        ++gaps;
        for (const size_t at : {begin, i}) {
          const int step = std::abs(int(s[at]) - s[at - 1]);
          EXPECT_FALSE(step > kHeard && step > SpreadAround(s, at))
              << voice << " " << r.name << ": a step of " << step << " at " << at << ", "
              << SpreadAround(s, at) << " around it";
        }
      }
    }
    // The k, p and t units of either speed have such a silence.
    EXPECT_GT(gaps, 10u) << voice;
  }
}

TEST(VoiceData, RecordingsAreEightBitMonoAt11025AndTrimmed) {
  auto recordings = LetterRecordings();
  const auto words = WordRecordings();
  recordings.insert(recordings.end(), words.begin(), words.end());
  for (const auto& rec : recordings) {
    const auto path = LettersDir() / (rec.file_stem + ".wav");
    const auto bytes = ReadFileBytes(path);
    ASSERT_TRUE(bytes) << path;
    const auto wave = ParseWaveFile(*bytes);
    ASSERT_TRUE(wave) << path;
    EXPECT_EQ(wave->channels, 1) << path;
    EXPECT_EQ(wave->rate, 11025) << path;
    EXPECT_EQ(wave->bits, 8) << path;
    // The number reader takes the samples from byte 44 on, at most 30000.
    EXPECT_EQ(bytes->size(), 44 + wave->samples.size()) << path;
    EXPECT_LE(wave->samples.size(), 30000u) << path;
    ASSERT_GT(wave->samples.size(), 2 * kEdge) << path;
    const uint8_t* begin = wave->samples.data();
    const uint8_t* end = begin + wave->samples.size();
    EXPECT_TRUE(Audible(begin, begin + kEdge)) << path << " starts silent";
    EXPECT_TRUE(Audible(end - kEdge, end)) << path << " ends silent";
  }
}

TEST(VoiceData, TextFilesAndSettingsAreInstalled) {
  for (const char* name : {"regras.rgr", "portug.exc"}) {
    EXPECT_EQ(testing::ReadBytes(DiphonesDir() / name),
              testing::ReadBytes(VoiceSourceDir() / "diphone" / name))
        << name;
  }
  EXPECT_EQ(testing::ReadBytes(DataRootDir() / "windows/ZELBAR.INI"),
            testing::ReadBytes(VoiceSourceDir() / "windows/ZELBAR.INI"));
}

TEST(VoiceData, ShippedSettingsNameARenderedVoiceForEveryRate) {
  const std::string ini = testing::ReadBytes(VoiceSourceDir() / "windows/ZELBAR.INI");
  auto get = [&](const char* section, const std::string& key) {
    return platform::LookupProfileString(ini, section, key, "", 255);
  };
  auto is_number = [](const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  EXPECT_EQ(get("TRADUTOR", "VELOCIDADE"), "3");
  // The program's own engine speaks; this voice is its fallback.
  EXPECT_EQ(get("TRADUTOR", "SAPI"), "S");
  // The folders are the defaults, where the build lays the voice.
  EXPECT_EQ(get("TRADUTOR", "dirLetras"), "c:\\qelmar\\som\\letras\\");
  EXPECT_EQ(get("TRADUTOR", "DIRDIFONES"), "c:\\qelmar\\som\\difones");
  long previous_cut = -1;
  for (int rate = 1; rate <= 5; ++rate) {
    const std::string n = std::to_string(rate);
    const std::string voice = get("SINTETIZADOR", "DIFONES" + n);
    EXPECT_TRUE(std::filesystem::exists(DiphonesDir() / (voice + ".IND"))) << rate;
    EXPECT_LE(voice.size(), 8u);
    for (const char* key :
         {"CORTEFON", "SOBRAFON", "INTERPAL", "PAUSAPONTO", "PAUSAVIRG", "PAUSADOISPONTOS"}) {
      EXPECT_TRUE(is_number(get("SINTETIZADOR", key + n))) << key << rate;
    }
    // Cuts by whole pitch periods keep a unit's quiet end.
    const long cut = std::stol(get("SINTETIZADOR", "CORTEFON" + n));
    EXPECT_EQ(cut % 100, 0) << rate;
    EXPECT_EQ(std::stol(get("SINTETIZADOR", "INTERPAL" + n)) % 100, 0) << rate;
    if (voice == get("SINTETIZADOR", "DIFONES" + std::to_string(rate - 1))) {
      EXPECT_GT(cut, previous_cut) << "a faster rate cuts more, " << rate;
    }
    previous_cut = cut;
    EXPECT_TRUE(get("SINTETIZADOR", "RAPIDINHO" + n) == "S" ||
                get("SINTETIZADOR", "RAPIDINHO" + n) == "N");
  }
}

}  // namespace
}  // namespace zb::voices
