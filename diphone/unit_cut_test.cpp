// Units cut short end without a click: the fade itself on a made-up period,
// and every unit of the shipped voices cut at each length factor of the
// player, played through it and read back from the record device.
#include "diphone/unit_cut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console_link/testing/fake_console.h"
#include "diphone/element_player.h"
#include "diphone/output_buffer.h"
#include "diphone/unit_inventory.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "sound/wav_player.h"
#include "speech/waits.h"
#include "tests/drive_folder.h"
#include "tests/temp_folder.h"

namespace zb::diphone {
namespace {

// A voiced period of 100 samples with its peak in the middle, 8-bit.
std::vector<uint8_t> Periods(size_t count) {
  std::vector<uint8_t> s;
  for (size_t i = 0; i < count * 100; ++i) {
    const double phase = static_cast<double>(i % 100) / 100.0;
    s.push_back(static_cast<uint8_t>(std::lround(
        128 + 90 * std::sin(std::numbers::pi * phase) * std::sin(6 * std::numbers::pi * phase))));
  }
  return s;
}

int LargestStep(std::span<const uint8_t> s) {
  int step = 0;
  for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

TEST(EndCutQuietly, AnEndOffAQuietPointFadesToSilenceWithinTheVoicesOwnSteps) {
  const std::vector<uint8_t> voice = Periods(10);
  for (const size_t cut : {size_t{645}, size_t{733}, size_t{512}, size_t{20}}) {
    std::vector<uint8_t> s(voice.begin(), voice.begin() + static_cast<long>(cut));
    ASSERT_NE(s.back(), 128) << cut;
    EndCutQuietly(s);
    EXPECT_EQ(s.back(), 128) << cut;
    EXPECT_LE(LargestStep(s), LargestStep(voice)) << cut;
    // Only the last 3 ms changed.
    const size_t kept = cut > kCutFadeSamples ? cut - kCutFadeSamples : 0;
    EXPECT_TRUE(std::equal(s.begin(), s.begin() + static_cast<long>(kept), voice.begin())) << cut;
  }
}

TEST(EndCutQuietly, AnEndOnOneSilentSampleOfAWaveFadesToo) {
  const std::vector<uint8_t> voice = Periods(10);
  // Five periods and the middle of the sixth, where the wave crosses
  // silence between two loud samples.
  std::vector<uint8_t> s(voice.begin(), voice.begin() + 551);
  ASSERT_EQ(s.back(), 128);
  ASSERT_GT(std::abs(s[549] - 128), 10);
  EndCutQuietly(s);
  EXPECT_EQ(s.back(), 128);
  EXPECT_LE(std::abs(s[549] - 128), 1);
  EXPECT_LE(LargestStep(s), LargestStep(voice));
  EXPECT_TRUE(std::equal(s.begin(), s.end() - kCutFadeSamples, voice.begin()));
}

TEST(EndCutQuietly, AnEndOnAQuietPointIsLeftAsItIs) {
  const std::vector<uint8_t> voice = Periods(10);
  // Seven periods and the silent first sample of the eighth.
  std::vector<uint8_t> s(voice.begin(), voice.begin() + 701);
  ASSERT_EQ(s.back(), 128);
  EndCutQuietly(s);
  EXPECT_TRUE(std::equal(s.begin(), s.end(), voice.begin()));
  std::vector<uint8_t> empty;
  EndCutQuietly(empty);
  // A level held, never crossing silence, is no wave to fade.
  std::vector<uint8_t> level(500, 200);
  EndCutQuietly(level);
  EXPECT_EQ(level, std::vector<uint8_t>(500, 200));
}

std::string Upper(std::string_view name) {
  std::string upper(name);
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return upper;
}

// The rendered inventories of the build's data root.
std::filesystem::path Difones() {
  return std::filesystem::path(ZELBAR_TEST_BUILD_DIR) / "data/qelmar/som/difones";
}

// Root mean square of the steps between neighbouring samples: the voice's
// own spread from one sample to the next.
double Spread(std::span<const uint8_t> s) {
  double sum = 0;
  for (size_t i = 1; i < s.size(); ++i) sum += std::pow(s[i] - s[i - 1], 2);
  return s.size() > 1 ? std::sqrt(sum / static_cast<double>(s.size() - 1)) : 0;
}

class ShippedVoiceCuts : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    platform::UseVirtualClock();
    zb::testing::FakeConsoleReset();
    ASSERT_TRUE(platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string()));
    WavPlayerInitialise();
    SpeechWaitsInitialise();
    drive_V_.emplace('V', Difones());
  }
  void TearDown() override {
    StopWave();
    // The recording is closed before its folder goes (Windows keeps a
    // folder that holds an open file).
    platform::SelectAudioBackend("null");
    drive_V_.reset();
  }
  // A path on drive V:, the rendered inventories' folder.
  std::string V(std::string_view rest) const { return (*drive_V_)(rest); }
  std::optional<zb::testing::DriveFolder> drive_V_;
  zb::testing::TempFolder dir_;
};

// Each unit of three letters or more, cut by CORTEFON (0 and a rate's 500),
// held at the least length SOBRAFON leaves (the rates' pairs), and at each
// length factor of the player, then a pause; and each played whole, then the
// silent closure of a k. The step into the pause or the closure, and the
// step into the unit's last sample when that is silent, are never larger
// than the unit's own sample-to-sample spread, and the unit keeps the length
// the shaping gives it.
TEST_P(ShippedVoiceCuts, EveryUnitEndsWithoutAStepLargerThanTheVoicesOwn) {
  const std::string voice = GetParam();
  UnitInventory inventory;
  ASSERT_TRUE(inventory.LoadIndex(V("\\") + voice + ".IND"));
  ASSERT_TRUE(inventory.OpenData(V("\\") + voice + ".DIF"));
  const UnitRecord* closure = inventory.Find("$K");
  ASSERT_NE(closure, nullptr);
  std::vector<uint8_t> closure_bytes(closure->length);
  inventory.Read(*closure, closure_bytes);
  ASSERT_EQ(closure_bytes.front(), 128);
  struct Cut {
    int32_t cortefon;
    int32_t sobrafon;
    double factor;
    bool then_k;  // followed by the k's closure instead of a pause
  };
  const Cut cuts[] = {
      {0, 0, 0.9, false},       {0, 0, 0.7, false},     {0, 0, 0.6, false},
      {0, 0, 0.6 * 0.9, false}, {500, 0, 1.0, false},   {500, 0, 0.6, false},
      {200, 900, 1.0, false},   {500, 800, 1.0, false}, {800, 700, 1.0, false},
      {500, 600, 1.0, false},   {700, 500, 1.0, false}, {700, 500, 0.6, false},
      {0, 0, 1.0, true},
  };
  struct Played {
    const UnitRecord* unit;
    size_t bytes;
    size_t after;  // the bytes that follow it: the pause or the closure
  };
  std::vector<Played> played;
  size_t held = 0;
  DiphoneShaping shaping;
  OutputBuffer output;
  const std::string letters = V("\\");
  ElementPlayer player(inventory, output, shaping, letters);
  for (const Cut& c : cuts) {
    shaping.cortefon = c.cortefon;
    shaping.sobrafon = c.sobrafon;
    for (const UnitRecord& unit : inventory.records()) {
      // Units of three characters or more that a piece names by itself:
      // "$KA" is the element "ka", peeled into that one unit.
      if (unit.name.size() < 3) continue;
      std::string piece = unit.name.substr(1);
      for (char& ch : piece) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      const Peeling peeling = PeelElement(piece, c.factor, 1, [&](std::string_view name) {
        return inventory.Find(Upper(name)) != nullptr;
      });
      if (peeling.units.size() != 1 || Upper(peeling.units[0].name) != unit.name ||
          peeling.units[0].factor != c.factor) {
        continue;
      }
      int64_t len = std::max<int64_t>(unit.length - c.cortefon, 0);
      if (len < c.sobrafon) {
        len = unit.length >= c.sobrafon ? c.sobrafon : unit.length;
        if (len < unit.length) ++held;
      }
      const auto k = static_cast<size_t>(std::floor(static_cast<double>(len) * c.factor + 1e-7));
      if (k < 100) continue;
      player.BeginGroup();
      player.PlayElement(piece, c.factor);
      if (c.then_k) {
        player.PlayElement("k", 1.0);
        played.push_back({&unit, k, closure->length});
      } else {
        output.AppendSilence(200);
        played.push_back({&unit, k, 200});
      }
    }
  }
  output.Flush();
  while (WavePlaying()) WaitForWindowMessage();
  const std::string recorded = zb::testing::ReadBytes(dir_ / "out.wav").substr(44);

  size_t at = 0;
  int clicks = 0;
  for (const auto& [unit, k, after] : played) {
    ASSERT_LE(at + k + after, recorded.size()) << unit->name;
    std::vector<uint8_t> original(unit->length);
    inventory.Read(*unit, original);
    const auto* heard = reinterpret_cast<const uint8_t*>(recorded.data() + at);
    // The unit's length as the shaping gives it: what follows starts at once.
    EXPECT_EQ(heard[k], 128) << unit->name;
    int step = std::abs(heard[k - 1] - 128);
    if (heard[k - 1] == 128) step = std::abs(heard[k - 2] - 128);
    if (step > Spread(original)) {
      ++clicks;
      ADD_FAILURE() << voice << " " << unit->name << " played " << k << " of " << unit->length
                    << " ends with a step of " << step << ", its spread " << Spread(original);
    }
    at += k + after;
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(played.size(), 3000u);
  // The pairs of the rates hold some hundreds of units at their least length.
  EXPECT_GT(held, 300u);
}

INSTANTIATE_TEST_SUITE_P(Voices, ShippedVoiceCuts, ::testing::Values("DIFONES2", "DIFRAPID"));

}  // namespace
}  // namespace zb::diphone
