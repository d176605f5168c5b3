/*
 * Checks that a voice database written to disk comes back unchanged and that damaged input is
 * refused with an exception. The tests share one pattern: build a small voice in memory, save it
 * in a temporary folder, alter the file's bytes where needed, then load it and compare. Samples
 * arrive by three routes, a mapped file, reading on demand and a parse of bytes already in memory,
 * and the tests hold these against one another. SaveDatabase reports a failure as a non-empty
 * string, while loading throws std::runtime_error.
 */
#include "phosynth/database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/odd_files.h"
#include "tests/temp_folder.h"

namespace zb::phosynth {
namespace {

using zb::testing::ReadBytes;
using zb::testing::TempFolder;

// Builds a voice with one unit, from phoneme 1 ("a") to phoneme 2 ("r2"). Its positions lie inside
// the unit's 400 samples and stay in order: start 150, fixedFrom 180, boundary 200, end 250. The
// two marks are one period apart, 305.5 - 160 = 145.5. Tests that patch raw bytes depend on these
// sizes, so a changed name, info or count moves their offsets.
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
  d.start = 150;
  d.boundary = 200;
  d.end = 250;
  d.fixedFrom = 180;
  d.firstMark = 0;
  d.markCount = 2;
  db.diphones = {d};
  db.marks = {160.0f, 305.5f};
  db.samples.assign(400, 7);
  // Runs once the tables are filled; code that adds to them later calls it again, as TwoUnitVoice
  // does.
  db.Index();
  return db;
}

TEST(Database, SavesAndLoads) {
  const TempFolder dir;
  const auto file = dir / "roundtrip";
  ASSERT_EQ(SaveDatabase(file, SmallVoice()), "");
  const VoiceDatabase db = LoadDatabase(file);
  EXPECT_EQ(db.info, "test voice");
  EXPECT_FLOAT_EQ(db.period, 145.5f);
  ASSERT_EQ(db.phonemes.size(), 3u);
  EXPECT_EQ(db.PhonemeIndex("r2"), 2);
  EXPECT_EQ(db.PhonemeIndex("x"), -1);
  // Find takes the left phoneme, then the right one, so (2, 1) is another unit than (1, 2) and is
  // absent here. A negative index, such as PhonemeIndex gives for an unknown name, also answers
  // -1.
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
  ASSERT_EQ(SaveDatabase(file, SmallVoice()), "");
  const std::string bytes = ReadBytes(file);
  // Each case spoils a good file in one way. Cutting 10 bytes loses the last five 16-bit samples;
  // 20 bytes end inside the 32-byte header.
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

// Every field of two databases, the samples included.
void ExpectSame(const VoiceDatabase& a, const VoiceDatabase& b) {
  EXPECT_EQ(a.info, b.info);
  EXPECT_EQ(a.sampleRate, b.sampleRate);
  EXPECT_EQ(a.period, b.period);
  EXPECT_EQ(a.phonemes, b.phonemes);
  // A fatal assertion leaves just this helper, not the calling test. It keeps the loop below from
  // indexing past a shorter vector.
  ASSERT_EQ(a.diphones.size(), b.diphones.size());
  for (size_t i = 0; i < a.diphones.size(); ++i) {
    const Diphone &x = a.diphones[i], &y = b.diphones[i];
    // Comparing raw bytes covers the fields at once, also ones added later; it needs Diphone to
    // have no padding whose content could differ.
    EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << "diphone " << i;
  }
  EXPECT_EQ(a.marks, b.marks);
  ASSERT_EQ(a.samples.size(), b.samples.size());
  EXPECT_TRUE(std::equal(a.samples.begin(), a.samples.end(), b.samples.begin()));
}

VoiceDatabase FromBytes(const std::string& bytes) {
  // The span points into the caller's string. Both callers pass a temporary that is gone after the
  // statement, so the parsed database has to hold its own copy of the samples.
  return ParseDatabase(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

TEST(Database, TheMappedFileGivesWhatReadingItWholeGives) {
  const TempFolder dir;
  const auto file = dir / "voice";
  VoiceDatabase saved = SmallVoice();
  // Samples of odd count and an info of odd length: the padding is needed.
  saved.info = "odd";
  saved.samples.push_back(-3);
  ASSERT_EQ(SaveDatabase(file, saved), "");
  const VoiceDatabase mapped = LoadDatabase(file);
  EXPECT_TRUE(mapped.samples.mapped());
  const VoiceDatabase copied = FromBytes(ReadBytes(file));
  EXPECT_FALSE(copied.samples.mapped());
  ExpectSame(mapped, copied);
  ExpectSame(mapped, saved);
  EXPECT_EQ(mapped.samples[400], -3);
  // With the info "odd" the marks end at byte 88, seven earlier than in SmallVoice, and are padded
  // to 96, a multiple of 16. A mapping starts on a page boundary, so the address in memory is
  // aligned in the same way.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(mapped.samples.data()) % 16, 0u);
}

TEST(Database, FilesWithoutPaddingAreStillRead) {
  const TempFolder dir;
  const auto file = dir / "voice";
  ASSERT_EQ(SaveDatabase(file, SmallVoice()), "");
  std::string bytes = ReadBytes(file);
  // The first layout: "01", the samples right after the marks.
  const size_t samples_at = bytes.size() - 400 * sizeof(int16_t);
  // The header takes 32 bytes, the info two plus its 10 characters, the names one more than their
  // characters (2 + 2 + 3), the diphone 36 and the two marks four each: 95 in all.
  const size_t marks_end = 32 + 2 + 10 + (2 + 2 + 3) + 36 + 2 * 4;
  // Both values are unsigned, so a marks_end beyond the samples would wrap to a huge length in the
  // erase below.
  ASSERT_LE(marks_end, samples_at);
  bytes.erase(marks_end, samples_at - marks_end);
  // The last of the eight magic bytes tells the layouts apart; unchanged, it would announce
  // padding that has just been removed.
  bytes[7] = '1';
  dir.Write("voice", bytes);
  const VoiceDatabase old = LoadDatabase(file);
  // The samples now start at byte 95, an odd address in any mapping, so they are copied instead of
  // used in place.
  EXPECT_FALSE(old.samples.mapped());
  ExpectSame(old, SmallVoice());
}

TEST(Database, PaddingThatIsNotZeroIsRejected) {
  const TempFolder dir;
  const auto file = dir / "voice";
  ASSERT_EQ(SaveDatabase(file, SmallVoice()), "");
  std::string bytes = ReadBytes(file);
  const size_t samples_at = bytes.size() - 400 * sizeof(int16_t);
  // The marks end at byte 95; one zero byte pads to 96.
  ASSERT_EQ(samples_at, 96u);
  // Tables and samples stay whole, which leaves the padding byte as the one reason to refuse the
  // file.
  bytes[samples_at - 1] = 1;
  dir.Write("voice", bytes);
  EXPECT_THROW(LoadDatabase(file), std::runtime_error);
}

TEST(Database, ChangingMappedSamplesCopiesThemFirst) {
  const TempFolder dir;
  const auto file = dir / "voice";
  ASSERT_EQ(SaveDatabase(file, SmallVoice()), "");
  VoiceDatabase db = LoadDatabase(file);
  const VoiceDatabase kept = db;  // shares the mapping
  // The change must reach db alone: it gets its own 400 samples plus one, while the copy still
  // reads the file's 400.
  db.samples.push_back(9);
  EXPECT_FALSE(db.samples.mapped());
  EXPECT_EQ(db.samples.size(), 401u);
  EXPECT_EQ(db.samples[399], 7);
  EXPECT_EQ(db.samples[400], 9);
  EXPECT_TRUE(kept.samples.mapped());
  EXPECT_EQ(kept.samples.size(), 400u);
}

// Two units, each over a page of samples, with samples that tell them apart.
VoiceDatabase TwoUnitVoice() {
  VoiceDatabase db = SmallVoice();
  Diphone second = db.diphones[0];
  second.left = 2;
  second.right = 1;
  // The units lie side by side: samples 0 to 4999 and 5000 to 8999. At two bytes each they take
  // 10000 and 8000 bytes, above a page of 4096.
  second.offset = 5000;
  second.size = 4000;
  second.end = 3000;
  db.diphones[0].size = 5000;
  db.diphones.push_back(second);
  std::vector<int16_t> samples(9000);
  // The values run from 1 to 9000 and are never 0, which is what a sample not yet read shows. The
  // modulus would keep a longer vector within int16_t as well.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 30000 + 1);
  db.samples.assign(std::move(samples));
  db.Index();
  return db;
}

TEST(Database, OnDemandAUnitsSamplesAreReadWhenItIsFound) {
  const TempFolder dir;
  const auto file = dir / "voice";
  ASSERT_EQ(SaveDatabase(file, TwoUnitVoice()), "");
  const VoiceDatabase all = FromBytes(ReadBytes(file));
  // Find does the reading: it can be called on a const database, yet it fills in the samples of
  // the unit found. The checks below therefore depend on the order of the calls.
  const VoiceDatabase db = LoadDatabase(file, SampleLoading::kOnDemand);
  EXPECT_TRUE(db.samples.on_demand());
  ASSERT_EQ(db.samples.size(), 9000u);
  // Nothing is read before a unit is asked for.
  EXPECT_EQ(db.samples[0], 0);
  EXPECT_EQ(db.samples[8999], 0);
  ASSERT_EQ(db.Find(2, 1), 1);
  EXPECT_TRUE(std::equal(db.samples.begin() + 5000, db.samples.end(), all.samples.begin() + 5000));
  EXPECT_EQ(db.samples[0], 0);  // the other unit is not read
  ASSERT_EQ(db.Find(1, 2), 0);
  ExpectSame(db, all);
}

TEST(Database, OnDemandSamplesAreCopiedWholeBeforeAChange) {
  const TempFolder dir;
  const auto file = dir / "voice";
  ASSERT_EQ(SaveDatabase(file, TwoUnitVoice()), "");
  VoiceDatabase db = LoadDatabase(file, SampleLoading::kOnDemand);
  // No unit has been found yet, so the change itself has to bring in all 9000 samples; otherwise
  // the zeros of unread units would be kept for good.
  db.samples.push_back(-1);
  EXPECT_FALSE(db.samples.on_demand());
  ASSERT_EQ(db.samples.size(), 9001u);
  EXPECT_EQ(db.samples[0], 1);
  EXPECT_EQ(db.samples[8999], 9000);
  EXPECT_EQ(db.samples[9000], -1);
}

TEST(Database, OnDemandDamagedFilesAreRejectedToo) {
  const TempFolder dir;
  const auto file = dir / "damaged";
  ASSERT_EQ(SaveDatabase(file, SmallVoice()), "");
  const std::string bytes = ReadBytes(file);
  // Nothing calls Find here, so a file cut short has to be refused during the load, not at the
  // first use of a unit.
  for (const std::string& content : {std::string(), "XXXXXXXX" + bytes.substr(8),
                                     bytes.substr(0, bytes.size() - 10), bytes.substr(0, 20)}) {
    dir.Write("damaged", content);
    EXPECT_THROW(LoadDatabase(file, SampleLoading::kOnDemand), std::runtime_error);
  }
  std::filesystem::remove(file);
  EXPECT_THROW(LoadDatabase(file, SampleLoading::kOnDemand), std::runtime_error);
}

// What a load refused says, or nothing when it loaded.
std::string LoadError(const std::filesystem::path& file, SampleLoading loading) {
  try {
    LoadDatabase(file, loading);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(Database, WhatIsNotADatabaseFileIsRefusedBeforeItIsRead) {
  const TempFolder dir;
  const auto good = dir / "good";
  ASSERT_EQ(SaveDatabase(good, SmallVoice()), "");
  const std::string bytes = ReadBytes(good);
  const auto sparse = dir / "sparse";
  dir.Write("sparse", bytes);
  // The file still begins with a whole, good database, so its size is the sole ground for refusing
  // it.
  std::filesystem::resize_file(sparse, uint64_t{2} << 30);  // 2 GiB, sparse
  dir.Write("short", bytes.substr(0, bytes.size() - 10));
  dir.Write("header", bytes.substr(0, 20));
  dir.Write("magic", "ZBDIPH09" + bytes.substr(8));
  struct Case {
    std::string what;
    std::filesystem::path file;
    const char* said;
  };
  std::vector<Case> cases = {
      {"a folder", dir.path(), "is a folder, not a file"},
      {"a sparse 2 GiB file", sparse, "larger than 256 MiB"},
      {"samples cut short", dir / "short", "samples cut short"},
      {"the header cut short", dir / "header", "header cut short"},
      {"a wrong magic number", dir / "magic", "not a diphone database"},
      {"no file", dir / "none", "cannot open the database"},
  };
  // A FIFO (where the system has them) and a device.
  for (const auto& odd : zb::testing::MakeOddFiles(dir, "odd")) {
    // On a system without such files no case is added, and the test passes on the others.
    if (odd.what == "a FIFO") cases.push_back({odd.what, odd.path, "is a FIFO, not a file"});
    if (odd.what == "a device") cases.push_back({odd.what, odd.path, "is a device, not a file"});
  }
  for (const auto loading : {SampleLoading::kMapped, SampleLoading::kOnDemand}) {
    for (const auto& c : cases) {
      const std::string error = LoadError(c.file, loading);
      EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_EQ(LoadError(good, loading), "");
  }
}

TEST(Database, AWriteThatCannotBeDoneIsSaidAndKeepsTheOldFile) {
  const TempFolder dir;
  const auto file = dir / "voice";
  ASSERT_EQ(SaveDatabase(file, SmallVoice()), "");
  const std::string old = ReadBytes(file);
  // Into a folder that is not there, and over a FIFO where the system has
  // them (the odd files are in a folder of their own).
  EXPECT_NE(SaveDatabase(dir / "none" / "voice", SmallVoice()).find("voice"), std::string::npos);
  std::filesystem::create_directories(dir / "odd");
  for (const auto& odd : zb::testing::MakeOddFiles(dir, "odd/voice")) {
    if (odd.what != "a FIFO") continue;
    EXPECT_NE(SaveDatabase(odd.path, SmallVoice()), "");
    EXPECT_TRUE(std::filesystem::is_fifo(odd.path));
  }
  // A voice written over an old one replaces it whole, with nothing beside.
  ASSERT_EQ(SaveDatabase(file, TwoUnitVoice()), "");
  EXPECT_NE(ReadBytes(file), old);
  EXPECT_EQ(LoadDatabase(file).samples.size(), 9000u);
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2u);  // the voice and the odd files' folder
}

// Found by the fuzzer: a table of no entries was copied from a null address
// (undefined behaviour); the file is whole and loads.
TEST(Database, ATableOfNoEntriesIsReadWithoutCopying) {
  static constexpr char kFile[] =
      "\x5a\x42\x44\x49\x50\x48\x30\x31\x68\x30\x00\x00\x00\x00\x00\x44\x1a\x00\x00\x00\x00\x00\x00"
      "\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x68\x31\x00\x00\x00\xea\x00\x80\x00\x00\x00\x42"
      "\x44"
      "\x5a\x42\x44\x49\x50\x48\x30\x31\x01\x01\x01\x01\x01\x01\x01\x01\x01\x0c\x01\x01\x01\x01\x01"
      "\x01"
      "\x01\x00\x00\x00\xea\x00\x80\x00\x00\x00\x42\x44\x5a\x42\x44\x49\x50\x48\x30\x31\x01\x01\x01"
      "\x01"
      "\x01\x01\x01\x01\x01\x0c\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01"
      "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01"
      "\x01\x01\x01\x01\x01\x01\x0b\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01"
      "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x44\x49"
      "\x50"
      "\x48\x30\x31\x01\x01\x01\x01\x01\x01\x01\x01\x01\x0c\x01\x01\x01\x01\x01\x01\x01\x00\x00\x00"
      "\xea"
      "\x00\x80\x00\x00\x00\x42\x44\x5a\x42\x44\x49\x50\x48\x30\x31\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01"
      "\x0c\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01"
      "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01"
      "\x01\x0b\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01"
      "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x04\x04\x04\x04\x01\x01\x01"
      "\x01"
      "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01"
      "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x0b\x01\x04\x04\x04\x04\x01\x01\x01\x01"
      "\x01"
      "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01"
      "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x0b\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01"
      "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01"
      "\x01\x01\x01\x04\x04\x04\x04\x04\x01\x01\x01\x01\x01\x01\x01\x01\x04\x04\x04\x04\x04\x04\x04"
      "\x04"
      "\x04\x00\x00";
  // The literal adds a closing zero that is not part of the data, hence the minus one. The length
  // has to be explicit, because the data contains zero bytes itself.
  const auto bytes = std::as_bytes(std::span(kFile, sizeof kFile - 1));
  // Kept as text so that a failed check prints the loader's own message.
  std::string outcome = "loaded";
  try {
    (void)ParseDatabase(bytes);
  } catch (const std::runtime_error& e) {
    outcome = e.what();
  }
  EXPECT_EQ(outcome, "loaded");
}

TEST(Database, RenamesAndClones) {
  VoiceDatabase db = SmallVoice();
  // A rename keeps the index: "a" was 1 and "A" is 1, so units that refer to the phoneme by number
  // still fit.
  EXPECT_TRUE(db.Rename("a", "A"));
  EXPECT_EQ(db.PhonemeIndex("a"), -1);
  EXPECT_EQ(db.PhonemeIndex("A"), 1);
  EXPECT_FALSE(db.Rename("nothing", "b"));
  EXPECT_FALSE(db.Rename("A", "r2"));  // taken
  // A clone is a second name for the same index, not a new phoneme, so "r2" and "R" both give 2.
  EXPECT_TRUE(db.Clone("r2", "R"));
  EXPECT_EQ(db.PhonemeIndex("R"), 2);
  EXPECT_EQ(db.PhonemeIndex("r2"), 2);
  EXPECT_FALSE(db.Clone("r2", "A"));
}

}  // namespace
}  // namespace zb::phosynth
