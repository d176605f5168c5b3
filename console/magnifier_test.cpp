#include "console/magnifier.h"

#include <gtest/gtest.h>

#include "console/console_test_fixture.h"
#include "console/display.h"

namespace zb {
namespace {

// A 10 x 20 font: an 800 x 500 client area, and an outer size of 808 x 528
// on the headless backend, which both divide by 2 and 4.
constexpr const char* kFont = "[VIDEO]\nLARGURALETRA=10\nALTURALETRA=20\n";
constexpr platform::Size kClient{800, 500};
constexpr platform::Size kOuter{808, 528};

// A pixel that names its own place.
platform::Colour Place(int x, int y) {
  return static_cast<platform::Colour>(x * 1024 + y);
}

class MagnifierTest : public ConsoleTest {
 protected:
  void SetUp() override { Open(""); }
  void TearDown() override { Mouse("RButtonUp", 0, 0); }

  static void Open(const std::string& video) {
    Reopen(std::string(kFont) + video);
    ASSERT_EQ(platform::ClientSize(ConsoleWindow()), kClient);
    ASSERT_EQ(ConsoleWindowSize(), kOuter);
  }

  // Every pixel of the window set to its place.
  static void PaintPlaces() {
    platform::Canvas canvas(ConsoleWindow());
    for (int y = 0; y < kClient.height; ++y) {
      for (int x = 0; x < kClient.width; ++x) canvas.Fill({x, y, x + 1, y + 1}, Place(x, y));
    }
  }

  static void Mouse(const std::string& action, int x, int y) {
    Type("0:" + action + "@" + std::to_string(x) + "," + std::to_string(y));
    ConsolePumpAllMessages();
  }

  static std::vector<platform::Colour> Pixels() {
    const platform::Canvas canvas(ConsoleWindow());
    std::vector<platform::Colour> pixels;
    for (int y = 0; y < kClient.height; ++y) {
      for (int x = 0; x < kClient.width; ++x) pixels.push_back(*canvas.PixelAt({x, y}));
    }
    return pixels;
  }

  // Whether each window pixel (x, y) shows the place (left + x div z,
  // top + y div z); the first that does not is reported.
  static void ExpectMagnified(int left, int top, int z, const std::string& what) {
    const platform::Canvas canvas(ConsoleWindow());
    for (int y = 0; y < kClient.height; ++y) {
      for (int x = 0; x < kClient.width; ++x) {
        ASSERT_EQ(canvas.PixelAt({x, y}), Place(left + x / z, top + y / z))
            << what << " at " << x << "," << y;
      }
    }
  }
};

TEST_F(MagnifierTest, AtTheTopLeftTheTopLeftQuarterFillsTheWindow) {
  PaintPlaces();
  Mouse("RButtonDown", 0, 0);
  EXPECT_TRUE(MagnifierActive());
  ExpectMagnified(0, 0, 2, "pointer at 0,0");
}

TEST_F(MagnifierTest, NearTheBottomRightCornerTheBottomRightQuarterFillsIt) {
  PaintPlaces();
  Mouse("RButtonDown", 799, 499);
  // From (799 - 399, 499 - 249); the pixel under the pointer stays.
  ExpectMagnified(400, 250, 2, "pointer at 799,499");
  EXPECT_EQ(Pixel(799, 499), Place(799, 499));
}

TEST_F(MagnifierTest, EachMoveDrawsFromTheSnapshotOfTheDown) {
  PaintPlaces();
  Mouse("RButtonDown", 0, 0);
  // A further down is ignored: its place shows nothing new.
  Mouse("RButtonDown", 799, 499);
  ExpectMagnified(0, 0, 2, "after a second down");
  // The move draws from the picture of the down, not from the one shown.
  Mouse("MouseMove", 300, 101);
  ExpectMagnified(150, 51, 2, "after a move");
  EXPECT_EQ(Pixel(300, 101), Place(300, 101));
}

TEST_F(MagnifierTest, TheZoomComesFromAmplif) {
  struct Case {
    const char* amplif;
    int zoom;
  };
  const Case cases[] = {
      {"4", 4},
      // The code of 9 is 57, and 57 AND 7 is 1: the picture as it is.
      {"9", 1},
      // The codes of 8 and 0 have no low bits: the default zoom.
      {"8", 2},
      {"0", 2},
      {"", 2},
      {"7", 7},
  };
  for (const Case& c : cases) {
    Open(std::string("AMPLIF=") + c.amplif + "\n");
    EXPECT_EQ(ZoomFactor(), c.zoom) << c.amplif;
    PaintPlaces();
    Mouse("RButtonDown", 600, 100);
    const int z = c.zoom;
    // The outer size divided by the zoom is stretched over the outer size.
    const int left = 600 - 600 / z;
    const int top = 100 - 100 / z;
    const platform::Canvas canvas(ConsoleWindow());
    for (int y = 0; y < kClient.height; y += 7) {
      for (int x = 0; x < kClient.width; x += 3) {
        const int sx = left + x * (kOuter.width / z) / kOuter.width;
        const int sy = top + y * (kOuter.height / z) / kOuter.height;
        const platform::Colour expected =
            sx < kClient.width && sy < kClient.height ? Place(sx, sy) : platform::Rgb(0, 0, 0);
        ASSERT_EQ(canvas.PixelAt({x, y}), expected) << c.amplif << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(canvas.PixelAt({600, 100}), Place(600, 100)) << c.amplif;
    Mouse("RButtonUp", 600, 100);
  }
}

TEST_F(MagnifierTest, TheUpPaintsTheTextAgainFromTheGrids) {
  ConsoleSetBackColor(1);
  ConsoleWrite("texto ampliado\r\n");
  const std::vector<platform::Colour> text = Pixels();
  Mouse("RButtonDown", 40, 10);
  EXPECT_NE(Pixels(), text);
  Mouse("RButtonUp", 40, 10);
  EXPECT_FALSE(MagnifierActive());
  EXPECT_EQ(Pixels(), text);
}

TEST_F(MagnifierTest, AnUpWithoutADownOnlyRepaints) {
  ConsoleWrite("abc");
  const std::vector<platform::Colour> text = Pixels();
  PaintPlaces();
  Mouse("RButtonUp", 5, 5);
  EXPECT_FALSE(MagnifierActive());
  EXPECT_EQ(Pixels(), text);
  // Without the button down moves do nothing.
  PaintPlaces();
  Mouse("MouseMove", 400, 250);
  ExpectMagnified(0, 0, 1, "a move without a down");
}

}  // namespace
}  // namespace zb
