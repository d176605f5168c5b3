// A font that cannot be made: the console falls back to the platform's
// fixed system font, still shows and takes text, and the clipboard still
// gets the text.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/console_test_fixture.h"
#include "console/display.h"
#include "platform/window/headless_backend.h"
#include "platform/window/window.h"

namespace zb {
namespace {

class FontFaultTest : public ConsoleTest {
 protected:
  void TearDown() override {
    platform::headless::RefuseFonts(false);
    Reopen("");
  }
};

TEST_F(FontFaultTest, TheSystemFontServesWhenTheFontCannotBeMade) {
  Reopen("[VIDEO]\nFONTE=Lucida Console\nALTURALETRA=28\nLARGURALETRA=13\n");
  ASSERT_EQ(CellWidth(), 13);
  ASSERT_EQ(LineHeight(), 28);

  platform::headless::RefuseFonts(true);
  Reopen("[VIDEO]\nFONTE=Lucida Console\nALTURALETRA=28\nLARGURALETRA=13\n");
  // The headless system font: 8 x 16 pixels.
  EXPECT_EQ(CellWidth(), 8);
  EXPECT_EQ(LineHeight(), 16);
  ConsoleWrite("Ol\xE1, mundo");
  EXPECT_EQ(Row(0), "Ol\xE1, mundo");
  Type("0:a");
  EXPECT_EQ(ConsoleReadKey(), 'a');
  ConsoleCopyToClipboard("ASSIM FALOU O VOZAVIV\r\n\r\n");
  EXPECT_EQ(platform::ReadClipboardText(), "ASSIM FALOU O VOZAVIV\r\n\r\n");
}

// The smallest settings that ended vozaviv with bad_alloc: a cell height
// of 99999 pixels with its width matched to it asked for a window of
// gigapixels.
TEST_F(FontFaultTest, AFontTooLargeToBeMadeGivesTheSystemFontInAWindowThatFitsTheScreen) {
  Reopen("[VIDEO]\nALTURALETRA=99999\nLARGURALETRA=-7\n");
  EXPECT_EQ(CellWidth(), 8);
  EXPECT_EQ(LineHeight(), 16);
  const platform::Size client = platform::ClientSize(ConsoleWindow());
  EXPECT_EQ(client.width, 80 * 8);
  EXPECT_EQ(client.height, 25 * 16);
  ConsoleWrite("ASSIM FALOU O VOZAVIV");
  EXPECT_EQ(Row(0), "ASSIM FALOU O VOZAVIV");
  // Large but possible: kept, and the window stays within the screen.
  Reopen("[VIDEO]\nALTURALETRA=1000\nLARGURALETRA=-7\n");
  EXPECT_EQ(LineHeight(), 1000);
  EXPECT_LE(platform::ClientSize(ConsoleWindow()).width, 1280);
  EXPECT_LE(platform::ClientSize(ConsoleWindow()).height, 800);
}

}  // namespace
}  // namespace zb
