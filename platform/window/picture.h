// The pixels of a window's client area as plain memory, shared by the
// backends: both draw into one and the sdl backend shows it on the screen.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace zb::platform {

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height, Colour fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  Rect Bounds() const { return Rect{0, 0, width_, height_}; }
  // 0xRRGGBB pixels, row after row.
  const std::vector<Colour>& pixels() const { return pixels_; }
  std::vector<Colour>& pixels() { return pixels_; }

  Colour At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void Set(int x, int y, Colour c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }

  // Each clips to the picture (and to clip where given).
  void Fill(const Rect& rect, Colour colour);
  // Overlapping rectangles copy as if through a temporary.
  void Copy(const Rect& from, Point to);
  void Paste(const Picture& block, Point at, const Rect& clip);
  // Nearest-neighbour stretch of the source's rectangle from over the
  // rectangle to: pixel (x, y) of to takes the source pixel
  // (from.left + (x - to.left) * from.Width() div to.Width(), and so for y),
  // black where that lies outside the source.
  void Stretch(const Picture& source, const Rect& from, const Rect& to);
  void Invert(const Rect& rect);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Colour> pixels_;
};

// Writes PNG when the name ends in ".png" (any case), else binary PPM.
// Answers an error text, empty on success.
std::string WritePicture(const Picture& picture, const std::filesystem::path& path);

// Reads a binary PPM (P6, maxval 255) as WritePicture writes it.
std::optional<Picture> ReadPpm(const std::filesystem::path& path);

}  // namespace zb::platform
