#include "diphone/unit_inventory.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/odd_files.h"
#include "tests/temp_folder.h"

namespace zb::diphone {
namespace {

using zb::testing::TempFolder;

// One 15-byte index record; the length byte is given apart from the name so
// that a record may claim more characters than it stores.
std::string Record(std::string_view name, uint8_t name_length, uint16_t length, uint32_t offset) {
  std::string r(kIndexRecordSize, '\0');
  r[0] = static_cast<char>(name_length);
  // Replacing as many bytes as the name has keeps the record at 15 bytes, with zeros after a short
  // name. The name may have at most 8 bytes, since the unit length starts at byte 9.
  r.replace(1, name.size(), name);
  r[9] = static_cast<char>(length & 0xFF);
  r[10] = static_cast<char>(length >> 8);
  // The offset is stored low byte first: 0xFFFFFFF0 becomes F0 FF FF FF.
  for (int i = 0; i < 4; ++i) r[11 + i] = static_cast<char>(offset >> (8 * i));
  return r;
}

std::string Record(std::string_view name, uint16_t length, uint32_t offset) {
  return Record(name, static_cast<uint8_t>(name.size()), length, offset);
}

// The inventory takes Windows-style paths, so a drive letter goes in front of the host path.
std::string Path(const std::filesystem::path& file) {
  return "Z:" + file.string();
}

TEST(UnitInventory, ReadsWholeRecordsAndFindsNamesInFileOrder) {
  TempFolder dir;
  // Shorter names first where one begins another; bytes above 127 after
  // letters; a trailing partial record is not a record.
  const std::string index = Record("$A", 3, 0) + Record("$AS", 4, 3) + Record("$\xC7", 2, 7) +
                            Record("LONGNAME", 200, 1, 9) + std::string(14, 'x');
  dir.Write("V.IND", index);
  dir.Write("V.DIF", "abcdefghij");
  UnitInventory inventory;
  ASSERT_TRUE(inventory.LoadIndex(Path(dir / "V.IND")));
  ASSERT_TRUE(inventory.OpenData(Path(dir / "V.DIF")));
  ASSERT_EQ(inventory.size(), 4u);
  // A length byte above 8 keeps the 8 stored characters.
  EXPECT_EQ(inventory.records()[3].name, "LONGNAME");
  for (const UnitRecord& record : inventory.records()) {
    // The four offsets differ, so comparing them shows that the search came back to the same
    // record and not to a neighbour.
    const UnitRecord* found = inventory.Find(record.name);
    ASSERT_NE(found, nullptr) << record.name;
    EXPECT_EQ(found->offset, record.offset);
  }
  EXPECT_EQ(inventory.Find("$E"), nullptr);
  EXPECT_EQ(inventory.Find(""), nullptr);

  const struct {
    size_t record;
    size_t want;
    std::string read;
  } reads[] = {
      {0, 3, "abc"}, {1, 4, "defg"}, {2, 2, "hi"},
      {3, 1, "j"},   {2, 10, "hij"},  // the data file ends first
  };
  for (const auto& r : reads) {
    std::array<uint8_t, 16> into{};
    // The view is cut to the wanted size because Read fills as much as the span allows and does
    // not look at the unit's own length.
    const size_t got = inventory.Read(inventory.records()[r.record], std::span(into).first(r.want));
    EXPECT_EQ(std::string(into.begin(), into.begin() + got), r.read) << r.record;
  }
}

TEST(UnitInventory, OffsetsPastTheDataAndMisorderedIndexesLoseUnitsOnly) {
  TempFolder dir;
  // "$U" points far beyond the 3 data bytes. The index loads all the same, as offsets are not
  // checked against the data file; the read simply gives nothing.
  dir.Write("V.IND", Record("$U", 5, 0xFFFFFFF0u) + Record("$E", 5, 0));
  dir.Write("V.DIF", "abc");
  UnitInventory inventory;
  ASSERT_TRUE(inventory.LoadIndex(Path(dir / "V.IND")));
  ASSERT_TRUE(inventory.OpenData(Path(dir / "V.DIF")));
  std::array<uint8_t, 5> into{};
  EXPECT_EQ(inventory.Read(inventory.records()[0], into), 0u);
  // "$E" sorts before "$U": the bisection, which looks at "$E" first, never
  // reaches "$U".
  EXPECT_NE(inventory.Find("$E"), nullptr);
  EXPECT_EQ(inventory.Find("$U"), nullptr);
}

TEST(UnitInventory, ADataFileCutOnceOpenGivesWhatIsLeft) {
  TempFolder dir;
  dir.Write("V.IND", Record("$A", 4, 2) + Record("$E", 4, 8));
  dir.Write("V.DIF", "abcdefghijkl");
  UnitInventory inventory;
  ASSERT_TRUE(inventory.LoadIndex(Path(dir / "V.IND")));
  ASSERT_TRUE(inventory.OpenData(Path(dir / "V.DIF")));
  // Four bytes, "abcd", remain. The unit at offset 2 gets the 2 bytes left, and the one at offset
  // 8 now starts past the end and gets none.
  std::filesystem::resize_file(dir / "V.DIF", 4);
  std::array<uint8_t, 4> into{};
  EXPECT_EQ(inventory.Read(inventory.records()[0], into), 2u);
  EXPECT_EQ(std::string(into.begin(), into.begin() + 2), "cd");
  EXPECT_EQ(inventory.Read(inventory.records()[1], into), 0u);
}

TEST(UnitInventory, IndexAndDataThatAreNotRegularFilesAreNotLoaded) {
  TempFolder dir;
  zb::testing::HangGuard guard;
  for (const auto& odd : zb::testing::MakeOddFiles(dir, "VOZ.IND")) {
    UnitInventory inventory;
    dir.Write("GOOD.IND", Record("$A", 4, 0));
    ASSERT_TRUE(inventory.LoadIndex(Path(dir / "GOOD.IND")));
    EXPECT_FALSE(inventory.LoadIndex(Path(odd.path))) << odd.what;
    EXPECT_FALSE(inventory.HasIndex()) << odd.what;
    EXPECT_EQ(inventory.size(), 0u) << odd.what;
    // The data file is read in pieces: only the sparse file and the one
    // whose read fails open (regular files), and the latter reads nothing.
    const bool opens = odd.what == "a 2 GB sparse file" || odd.what == "a file whose read fails";
    EXPECT_EQ(inventory.OpenData(Path(odd.path)), opens) << odd.what;
  }
}

TEST(UnitInventory, MissingFilesAndAnEmptyIndex) {
  TempFolder dir;
  UnitInventory inventory;
  EXPECT_FALSE(inventory.LoadIndex(Path(dir / "NONE.IND")));
  EXPECT_FALSE(inventory.HasIndex());
  EXPECT_FALSE(inventory.OpenData(Path(dir / "NONE.DIF")));
  // A record made by hand is enough here: without a data file Read returns 0 before it uses the
  // offset.
  UnitRecord unit;
  unit.length = 4;
  std::array<uint8_t, 4> into{};
  EXPECT_EQ(inventory.Read(unit, into), 0u);

  // One byte short of a record: the load succeeds with no records, which is why HasIndex and
  // size() are checked apart.
  dir.Write("E.IND", std::string(14, '\0'));
  ASSERT_TRUE(inventory.LoadIndex(Path(dir / "E.IND")));
  EXPECT_TRUE(inventory.HasIndex());
  EXPECT_EQ(inventory.size(), 0u);
  EXPECT_EQ(inventory.Find("$A"), nullptr);
}

}  // namespace
}  // namespace zb::diphone
