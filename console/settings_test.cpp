/*
 * Checks how the text of the settings file becomes a ConsoleSettings: first the colour table
 * alone, then whole files written through the fixture and read back. Expected colour tables come
 * from Table, which takes the leading entries and leaves the rest as the identity. Most file tests
 * go through Read, which uses one fixed work area; the font fitting test calls ReadConsoleSettings
 * itself to vary the area and the decoration.
 */
#include "console/settings.h"

#include <gtest/gtest.h>

#include "console/console_test_fixture.h"

namespace zb {
namespace {

std::array<uint8_t, 16> Table(std::initializer_list<int> first) {
  std::array<uint8_t, 16> t{};
  for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>(i);
  size_t i = 0;
  // The list may hold at most 16 values, as the index is not checked against the end of the array.
  for (int v : first) t[i++] = static_cast<uint8_t>(v);
  return t;
}

TEST(ColourTable, ReadsEntriesUntilTheFirstThatIsNotAWholeNumber) {
  struct Case {
    const char* value;
    std::array<uint8_t, 16> table;
  };
  // Entries are cut to a byte: 300 gives 300 - 256 = 44, and -1 gives 255. An entry without digits
  // reads as 0 and ends the list, so 7,x,9 keeps the identity's 2 in third place. In the last row
  // the sixteenth entry fills the table and the 9 after it is not read.
  const Case cases[] = {
      {"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", Table({})},
      {"4,3,2,1", Table({4, 3, 2, 1})},
      // The blank shifts the cut: the entry after it reads as "2," (2) and
      // ends the list.
      {"4,3, 2,1", Table({4, 3, 2})},
      {"7,x,9", Table({7, 0})},
      {"12a,5", Table({12})},
      {"300,-1", Table({44, 255})},
      {"", Table({0})},
      {"15,14,13,12,11,10,9,8,7,6,5,4,3,2,1,0,9",
       Table({15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0})},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadColourTable(c.value), c.table) << c.value;
}

class SettingsTest : public ConsoleTest {
 protected:
  static ConsoleSettings Read(const std::string& ini) {
    WriteSettings(ini);
    return ReadConsoleSettings(platform::Rect{0, 0, 1024, 734});
  }
};

TEST_F(SettingsTest, MissingKeysGiveTheDefaults) {
  const ConsoleSettings s = Read("");
  EXPECT_EQ(s.colour_remap, Table({}));
  EXPECT_FALSE(s.colours_fixed);
  EXPECT_FALSE(s.pixel_scroll);
  EXPECT_EQ(s.attribute, 0x0F);
  // The mode is the code of the default character 0, 48, AND 3, which is 0; the zoom's default 2
  // has the code 50, and 50 AND 7 is 2.
  EXPECT_EQ(s.braille_mode, 0);
  EXPECT_EQ(s.zoom_factor, 2);
  EXPECT_EQ(s.font_face, "Lucida Console");
  // A 1024 x 734 work area gives a 12 x 28 font: 13 pixels would need 1040
  // for the 80 columns.
  EXPECT_EQ(s.font_width, 12);
  // The scaled height 734 * 28 / 734 = 28 stands, being under the 734 / 25 = 29 that would still
  // fit.
  EXPECT_EQ(s.font_height, 28);
  EXPECT_FALSE(s.maximized);
}

// The default cell scales with the work area and 80 x 25 of them, with the
// window's frame and caption, always fit in it.
TEST_F(SettingsTest, TheDefaultFontFitsTheConsoleInTheWorkArea) {
  struct Case {
    platform::Rect work;
    platform::Size decoration;
    int width;
    int height;
  };
  // On 800 x 600 with a 10 x 40 decoration, the scaled width 800 * 13 / 1024 = 10 gives way to 790
  // / 80 = 9; the height is 22 both scaled and fitted, from 600 * 28 / 734 and 560 / 25.
  const Case cases[] = {
      {{0, 0, 1280, 770}, {8, 28}, 15, 29},  // 1280 - 8 = 1272 = 80 x 15.9; 742 = 25 x 29.7
      {{0, 0, 1280, 800}, {0, 0}, 16, 30},   // the scaled cell fits as it is
      {{0, 0, 1024, 768}, {0, 0}, 12, 29},
      {{0, 0, 800, 600}, {0, 0}, 10, 22},
      {{0, 0, 800, 600}, {10, 40}, 9, 22},
      {{0, 30, 1920, 1080}, {0, 0}, 24, 40},  // a panel above: 1050 high
      {{0, 0, 40, 10}, {0, 0}, 1, 1},         // never 0: that would ask for a default
      {{0, 0, 0, 0}, {8, 28}, 1, 1},
  };
  WriteSettings("");
  for (const Case& c : cases) {
    const ConsoleSettings s = ReadConsoleSettings(c.work, c.decoration);
    EXPECT_EQ(s.font_width, c.width) << c.work.Width() << " x " << c.work.Height();
    EXPECT_EQ(s.font_height, c.height) << c.work.Width() << " x " << c.work.Height();
    // A size of 1 is the floor, not a fit: 80 cells of 1 pixel do not go into a width of 40, so
    // only larger sizes are checked.
    if (c.width > 1) {
      EXPECT_LE(80 * s.font_width + c.decoration.width, c.work.Width());
    }
    if (c.height > 1) {
      EXPECT_LE(25 * s.font_height + c.decoration.height, c.work.Height());
    }
  }
  // Keys with a value are taken as they are, fitting or not.
  WriteSettings("[VIDEO]\nLARGURALETRA=30\nALTURALETRA=60\n");
  const ConsoleSettings large = ReadConsoleSettings(platform::Rect{0, 0, 800, 600});
  EXPECT_EQ(large.font_width, 30);
  EXPECT_EQ(large.font_height, 60);
}

TEST_F(SettingsTest, EachKeyAsTheFileGivesIt) {
  struct Case {
    const char* ini;
    bool (*check)(const ConsoleSettings&);
  };
  // Section and key names match in either case: were corletra not found, the default 15 would give
  // 0x0F, not 0x07. For MODO=A the code 65 AND 3 is 1. AMPLIF=35 is cut to its first character, 3.
  // An empty font size counts as missing, while a written 0 stays 0, since the floor of 1 applies
  // to the defaults alone.
  const Case cases[] = {
      {"[video]\ncorletra=\n", [](const ConsoleSettings& s) { return s.attribute == 0x07; }},
      {"[VIDEO]\nCORFUNDO=1\nCORLETRA=14\n",
       [](const ConsoleSettings& s) { return s.attribute == 0x1E; }},
      {"[VIDEO]\nCORFUNDO=\nCORLETRA=12x\n",
       [](const ConsoleSettings& s) { return s.attribute == 0x0C; }},
      {"[VIDEO]\nCORESFIXAS=sim\nLENTO=S\n",
       [](const ConsoleSettings& s) { return s.colours_fixed && s.pixel_scroll; }},
      {"[VIDEO]\nCORESFIXAS=N\nLENTO=\n",
       [](const ConsoleSettings& s) { return !s.colours_fixed && !s.pixel_scroll; }},
      {"[BRAILLE]\nMODO=3\n", [](const ConsoleSettings& s) { return s.braille_mode == 3; }},
      {"[BRAILLE]\nMODO=\n", [](const ConsoleSettings& s) { return s.braille_mode == 0; }},
      {"[BRAILLE]\nMODO=A\n", [](const ConsoleSettings& s) { return s.braille_mode == 1; }},
      {"[VIDEO]\nAMPLIF=4\n", [](const ConsoleSettings& s) { return s.zoom_factor == 4; }},
      // The code of '9' is 57, and 57 AND 7 is 1; only the first character counts.
      {"[VIDEO]\nAMPLIF=9\n", [](const ConsoleSettings& s) { return s.zoom_factor == 1; }},
      {"[VIDEO]\nAMPLIF=35\n", [](const ConsoleSettings& s) { return s.zoom_factor == 3; }},
      {"[VIDEO]\nAMPLIF=\n", [](const ConsoleSettings& s) { return s.zoom_factor == 2; }},
      {"[VIDEO]\nFONTE=\n", [](const ConsoleSettings& s) { return s.font_face.empty(); }},
      {"[VIDEO]\nFONTE=\"Courier New\"\n",
       [](const ConsoleSettings& s) { return s.font_face == "Courier New"; }},
      {"[VIDEO]\nLARGURALETRA=10\nALTURALETRA= 20 px\n",
       [](const ConsoleSettings& s) { return s.font_width == 10 && s.font_height == 20; }},
      {"[VIDEO]\nLARGURALETRA=0\nALTURALETRA=\n",
       [](const ConsoleSettings& s) { return s.font_width == 0 && s.font_height == 28; }},
      {"[VIDEO]\nCANTOTELA=NAO\n", [](const ConsoleSettings& s) { return s.maximized; }},
      {"[VIDEO]\nCANTOTELA=sim\n", [](const ConsoleSettings& s) { return !s.maximized; }},
      {"[VIDEO]\nCANTOTELA=\n", [](const ConsoleSettings& s) { return !s.maximized; }},
      {"[VIDEO]\nTABCORES=4,3, 2,1\n",
       [](const ConsoleSettings& s) {
         return s.colour_remap == Table({4, 3, 2});
       }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.check(Read(c.ini))) << c.ini;
}

// Of the 100 characters 79 are left, since the buffer size of 80 includes the terminating null.
TEST_F(SettingsTest, ValuesAreCutToTheirBuffers) {
  const ConsoleSettings s = Read("[VIDEO]\nFONTE=" + std::string(100, 'f') + "\n");
  EXPECT_EQ(s.font_face, std::string(79, 'f'));
}

}  // namespace
}  // namespace zb
