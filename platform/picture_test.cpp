/*
 * Checks Picture's copying, clipping and file output on small pictures. Most use Numbered, where a
 * pixel's value tells where it came from, so a misplaced one shows its origin.
 */
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zb::platform {
namespace {

// A picture whose pixels name their own place: x * 100 + y.
Picture Numbered(int w, int h) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p.Set(x, y, static_cast<Colour>(x * 100 + y));
  }
  return p;
}

TEST(Picture, CopiesOverlappingRectanglesAsThroughATemporary) {
  Picture p = Numbered(4, 5);
  p.Copy(Rect{0, 1, 4, 5}, Point{0, 0});  // one row up
  for (int y = 0; y < 4; ++y) EXPECT_EQ(p.At(2, y), static_cast<Colour>(200 + y + 1)) << y;
  // Row 4 receives nothing and keeps its old value.
  EXPECT_EQ(p.At(2, 4), 204u);

  Picture q = Numbered(4, 5);
  // Copying top to bottom in place would overwrite row 1 before it is read and spread row 0
  // downwards.
  q.Copy(Rect{0, 0, 4, 4}, Point{0, 1});  // one row down
  for (int y = 1; y < 5; ++y) EXPECT_EQ(q.At(3, y), static_cast<Colour>(300 + y - 1)) << y;
}

TEST(Picture, ClipsEveryOperationToItsBounds) {
  Picture p = Numbered(3, 3);
  // Right and bottom edges are exclusive, so only pixel (0, 0) is filled.
  p.Fill(Rect{-5, -5, 1, 1}, 7);
  EXPECT_EQ(p.At(0, 0), 7u);
  EXPECT_EQ(p.At(1, 0), 100u);
  // Source x = -1 is dropped without shifting the rest: x = 0, holding 7, lands at (2, 2), and x =
  // 1 falls outside on the right.
  p.Copy(Rect{-1, 0, 2, 1}, Point{1, 2});  // the source part outside is dropped
  EXPECT_EQ(p.At(1, 2), 102u);
  EXPECT_EQ(p.At(2, 2), 7u);
  const Picture block(2, 2, 9);
  // Only the block's top left pixel fits.
  p.Paste(block, Point{2, 2}, p.Bounds());
  EXPECT_EQ(p.At(2, 2), 9u);
  p.Invert(Rect{0, 0, 1, 1});
  EXPECT_EQ(p.At(0, 0), 7u ^ 0xFFFFFF);
}

TEST(Picture, WritesPpmAndPng) {
  const auto folder = std::filesystem::temp_directory_path() / "zb_picture_test";
  std::filesystem::create_directories(folder);
  Picture p(3, 2, Rgb(0, 0, 255));
  p.Set(1, 1, Rgb(255, 255, 255));
  ASSERT_EQ(WritePicture(p, folder / "p.ppm"), "");
  const std::optional<Picture> back = ReadPpm(folder / "p.ppm");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels(), p.pixels());

  // The capital extension must select PNG too.
  ASSERT_EQ(WritePicture(p, folder / "p.PNG"), "");
  std::ifstream png(folder / "p.PNG", std::ios::binary);
  std::string head(8, '\0');
  png.read(head.data(), 8);
  EXPECT_EQ(head, std::string("\x89PNG\r\n\x1A\n", 8));
  EXPECT_NE(WritePicture(p, folder / "missing" / "p.ppm"), "");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zb::platform
