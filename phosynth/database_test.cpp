/*
 * Checks the voice database by saving and reloading a tiny hand-made voice, loading damaged copies
 * of its file, and renaming and cloning its phonemes. SmallVoice gives each test the same three
 * phonemes and single diphone.
 */
#include "phosynth/database.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/temp_folder.h"

namespace zb::phosynth {
namespace {

using zb::testing::ReadBytes;
using zb::testing::TempFolder;

VoiceDatabase SmallVoice() {
  VoiceDatabase db;
  db.info = "test voice";
  db.period = 145.5f;
  db.phonemes = {"_", "a", "r2"};
  Diphone d;
  d.left = 1;
  d.right = 2;
  d.offset = 0;
  d.size = 400;
  // The loader demands start <= fixedFrom <= boundary <= end <= size, here 150, 180, 200, 250 and
  // 400. Values out of that order would make SavesAndLoads throw.
  d.start = 150;
  d.boundary = 200;
  d.end = 250;
  d.fixedFrom = 180;
  d.firstMark = 0;
  d.markCount = 2;
  db.diphones = {d};
  db.marks = {160.0f, 305.5f};
  db.samples.assign(400, 7);
  db.Index();
  return db;
}

TEST(Database, SavesAndLoads) {
  const TempFolder dir;
  const auto file = dir / "roundtrip";
  SaveDatabase(file, SmallVoice());
  const VoiceDatabase db = LoadDatabase(file);
  EXPECT_EQ(db.info, "test voice");
  EXPECT_FLOAT_EQ(db.period, 145.5f);
  ASSERT_EQ(db.phonemes.size(), 3u);
  EXPECT_EQ(db.PhonemeIndex("r2"), 2);
  EXPECT_EQ(db.PhonemeIndex("x"), -1);
  EXPECT_EQ(db.Find(1, 2), 0);
  EXPECT_EQ(db.Find(2, 1), -1);
  EXPECT_EQ(db.Find(-1, 1), -1);
  EXPECT_EQ(db.diphones[0].fixedFrom, 180u);
  EXPECT_FLOAT_EQ(db.marks[1], 305.5f);
  EXPECT_EQ(db.samples[399], 7);
}

TEST(Database, RejectsDamagedFiles) {
  const TempFolder dir;
  const auto file = dir / "damaged";
  SaveDatabase(file, SmallVoice());
  const std::string bytes = ReadBytes(file);
  // Losing 10 bytes passes the loader's count check, as info and names leave 19 bytes of slack,
  // and fails at the samples, which need 800 bytes and find 790. A cut at 20 bytes ends just after
  // the phoneme count, so reading the diphone count throws.
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"other magic", "XXXXXXXX" + bytes.substr(8)},
      {"truncated", bytes.substr(0, bytes.size() - 10)},
      {"header only", bytes.substr(0, 20)},
  };
  for (const auto& c : cases) {
    dir.Write("damaged", c.content);
    EXPECT_THROW(LoadDatabase(file), std::runtime_error) << c.what;
  }
  std::filesystem::remove(file);
  EXPECT_THROW(LoadDatabase(file), std::runtime_error);
}

TEST(Database, RenamesAndClones) {
  VoiceDatabase db = SmallVoice();
  EXPECT_TRUE(db.Rename("a", "A"));
  EXPECT_EQ(db.PhonemeIndex("a"), -1);
  EXPECT_EQ(db.PhonemeIndex("A"), 1);
  EXPECT_FALSE(db.Rename("nothing", "b"));
  EXPECT_FALSE(db.Rename("A", "r2"));  // taken
  EXPECT_TRUE(db.Clone("r2", "R"));
  EXPECT_EQ(db.PhonemeIndex("R"), 2);
  EXPECT_EQ(db.PhonemeIndex("r2"), 2);
  EXPECT_FALSE(db.Clone("r2", "A"));
}

}  // namespace
}  // namespace zb::phosynth
