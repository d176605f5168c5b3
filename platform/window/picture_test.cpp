#include "platform/window/picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/temp_folder.h"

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
  EXPECT_EQ(p.At(2, 4), 204u);

  Picture q = Numbered(4, 5);
  q.Copy(Rect{0, 0, 4, 4}, Point{0, 1});  // one row down
  for (int y = 1; y < 5; ++y) EXPECT_EQ(q.At(3, y), static_cast<Colour>(300 + y - 1)) << y;
}

TEST(Picture, ClipsEveryOperationToItsBounds) {
  Picture p = Numbered(3, 3);
  p.Fill(Rect{-5, -5, 1, 1}, 7);
  EXPECT_EQ(p.At(0, 0), 7u);
  EXPECT_EQ(p.At(1, 0), 100u);
  p.Copy(Rect{-1, 0, 2, 1}, Point{1, 2});  // the source part outside is dropped
  EXPECT_EQ(p.At(1, 2), 102u);
  EXPECT_EQ(p.At(2, 2), 7u);
  const Picture block(2, 2, 9);
  p.Paste(block, Point{2, 2}, p.Bounds());
  EXPECT_EQ(p.At(2, 2), 9u);
  p.Invert(Rect{0, 0, 1, 1});
  EXPECT_EQ(p.At(0, 0), 7u ^ 0xFFFFFF);
}

TEST(Picture, StretchesByTheNearestNeighbour) {
  const Picture source = Numbered(4, 3);
  struct Case {
    const char* what;
    Rect from;
    Rect to;
    // The source place each destination pixel of row 0 and column 0 shows
    // (-1: black).
    std::vector<int> row;
    std::vector<int> column;
  };
  const Case cases[] = {
      {"twice", {1, 1, 3, 3}, {0, 0, 4, 4}, {101, 101, 201, 201}, {101, 101, 102, 102}},
      {"unchanged", {0, 0, 4, 3}, {0, 0, 4, 3}, {0, 100, 200, 300}, {0, 1, 2}},
      // 3 over 4: x * 3 div 4.
      {"by four thirds", {0, 0, 3, 3}, {0, 0, 4, 4}, {0, 0, 100, 200}, {0, 0, 1, 2}},
      {"beyond the source", {2, 1, 6, 2}, {0, 0, 4, 1}, {201, 301, -1, -1}, {201}},
  };
  for (const Case& c : cases) {
    Picture p(4, 4, 0x777777);
    p.Stretch(source, c.from, c.to);
    for (size_t x = 0; x < c.row.size(); ++x) {
      const Colour expected = c.row[x] < 0 ? 0 : static_cast<Colour>(c.row[x]);
      EXPECT_EQ(p.At(static_cast<int>(x), 0), expected) << c.what << " x " << x;
    }
    for (size_t y = 0; y < c.column.size(); ++y) {
      EXPECT_EQ(p.At(0, static_cast<int>(y)), static_cast<Colour>(c.column[y]))
          << c.what << " y " << y;
    }
  }
  // Only the destination rectangle changes, clipped to the picture.
  Picture p(4, 4, 0x777777);
  p.Stretch(source, Rect{0, 0, 2, 2}, Rect{2, 2, 6, 6});
  EXPECT_EQ(p.At(1, 1), 0x777777u);
  EXPECT_EQ(p.At(2, 2), 0u);
  EXPECT_EQ(p.At(3, 3), 0u);
  p.Stretch(source, Rect{0, 0, 2, 2}, Rect{});
  EXPECT_EQ(p.At(1, 1), 0x777777u);
}

TEST(Picture, WritesPpmAndPng) {
  const testing::TempFolder folder;
  Picture p(3, 2, Rgb(0, 0, 255));
  p.Set(1, 1, Rgb(255, 255, 255));
  ASSERT_EQ(WritePicture(p, folder / "p.ppm"), "");
  const std::optional<Picture> back = ReadPpm(folder / "p.ppm");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels(), p.pixels());

  ASSERT_EQ(WritePicture(p, folder / "p.PNG"), "");
  EXPECT_EQ(testing::ReadBytes(folder / "p.PNG").substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  EXPECT_NE(WritePicture(p, folder / "missing" / "p.ppm"), "");
}

TEST(Picture, ASnapshotIsPutInPlaceWholeAndNeverIntoAFifo) {
  const testing::TempFolder folder;
  const Picture old_one(2, 2, Rgb(0, 255, 0));
  ASSERT_EQ(WritePicture(old_one, folder / "p.ppm"), "");
  // A folder in the way of the new file: the write fails, the old one stays.
  const Picture p(3, 2, Rgb(0, 0, 255));
  std::filesystem::create_directory(folder / "p.ppm.dir");
  const std::string into_folder = WritePicture(p, folder / "p.ppm.dir");
  EXPECT_NE(into_folder.find("p.ppm.dir"), std::string::npos) << into_folder;
  const std::optional<Picture> back = ReadPpm(folder / "p.ppm");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels(), old_one.pixels());
#if defined(_WIN32)
  constexpr size_t kMade = 2;  // no FIFOs there
#else
  // A FIFO would wait for a reader for ever: refused at once.
  ASSERT_EQ(mkfifo((folder / "fifo.ppm").c_str(), 0600), 0);
  const std::string into_fifo = WritePicture(p, folder / "fifo.ppm");
  EXPECT_NE(into_fifo.find("FIFO"), std::string::npos) << into_fifo;
  constexpr size_t kMade = 3;
#endif
  // No temporary file is left behind.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path())) {
    ++entries;
  }
  EXPECT_EQ(entries, kMade);
}

}  // namespace
}  // namespace zb::platform
