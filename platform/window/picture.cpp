/*
 * Draws on a picture kept in memory and stores it in a file. The pixels lie row after row in one
 * array, so pixel (x, y) is at y * width + x, and the drawing methods clip to the picture before
 * they touch it. WritePicture encodes the whole file in memory, as PNG or PPM depending on the
 * name, before anything goes to disk. ReadPpm reads back the PPM form that is written here.
 */
#include "platform/window/picture.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "base/text.h"
#include "platform/system/files.h"

namespace zb::platform {

// A negative size counts as 0, and the pixel array is sized from the corrected values.
Picture::Picture(int width, int height, Colour fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

void Picture::Fill(const Rect& rect, Colour colour) {
  const Rect r = Intersection(rect, Bounds());
  for (int y = r.top; y < r.bottom; ++y) {
    std::fill_n(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_ + r.left, r.Width(), colour);
  }
}

void Picture::Copy(const Rect& from, Point to) {
  // Clip the source, move the destination with it, then clip that too.
  Rect src = Intersection(from, Bounds());
  // Keeps source and target in step: if from.left is -5 and to.x is 10, the source starts at 0 and
  // the target at 15.
  to.x += src.left - from.left;
  to.y += src.top - from.top;
  Rect dst{to.x, to.y, to.x + src.Width(), to.y + src.Height()};
  const Rect clipped = Intersection(dst, Bounds());
  if (clipped.Empty()) return;
  // The same the other way round: with a target at x = -3 the first three source columns are
  // skipped.
  src.left += clipped.left - dst.left;
  src.top += clipped.top - dst.top;
  dst = clipped;
  // The block goes through a buffer because source and target may overlap; copying directly could
  // overwrite rows that are still to be read.
  std::vector<Colour> rows(static_cast<size_t>(dst.Width()) * dst.Height());
  for (int y = 0; y < dst.Height(); ++y) {
    const auto begin = pixels_.begin() + static_cast<ptrdiff_t>(src.top + y) * width_ + src.left;
    std::copy_n(begin, dst.Width(), rows.begin() + static_cast<ptrdiff_t>(y) * dst.Width());
  }
  for (int y = 0; y < dst.Height(); ++y) {
    std::copy_n(rows.begin() + static_cast<ptrdiff_t>(y) * dst.Width(), dst.Width(),
                pixels_.begin() + static_cast<ptrdiff_t>(dst.top + y) * width_ + dst.left);
  }
}

void Picture::Paste(const Picture& block, Point at, const Rect& clip) {
  const Rect placed{at.x, at.y, at.x + block.width(), at.y + block.height()};
  // Staying inside placed keeps x - at.x and y - at.y within the block.
  const Rect r = Intersection(Intersection(placed, clip), Bounds());
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) Set(x, y, block.At(x - at.x, y - at.y));
  }
}

void Picture::Stretch(const Picture& source, const Rect& from, const Rect& to) {
  // An empty target would also mean dividing by zero below.
  if (from.Empty() || to.Empty()) return;
  const Rect r = Intersection(to, Bounds());
  // The source column of each destination column, worked out once.
  std::vector<int> columns(static_cast<size_t>(r.Width()));
  for (int x = r.left; x < r.right; ++x) {
    // Measured from to.left, not from the clipped edge, so clipping does not shift the image.
    // Stretching 2 columns to 4 reads columns 0, 0, 1, 1. The product is 64-bit so that large
    // sizes do not overflow.
    columns[static_cast<size_t>(x - r.left)] =
        from.left + static_cast<int>(int64_t{x - to.left} * from.Width() / to.Width());
  }
  for (int y = r.top; y < r.bottom; ++y) {
    const int sy = from.top + static_cast<int>(int64_t{y - to.top} * from.Height() / to.Height());
    const bool row_inside = sy >= 0 && sy < source.height();
    for (int x = r.left; x < r.right; ++x) {
      const int sx = columns[static_cast<size_t>(x - r.left)];
      const bool inside = row_inside && sx >= 0 && sx < source.width();
      // from may reach beyond the source; what lies outside it becomes colour 0.
      Set(x, y, inside ? source.At(sx, sy) : Colour{0});
    }
  }
}

void Picture::Invert(const Rect& rect) {
  const Rect r = Intersection(rect, Bounds());
  for (int y = r.top; y < r.bottom; ++y) {
    // Flips the 24 colour bits, so inverting the same area twice restores it.
    for (int x = r.left; x < r.right; ++x) Set(x, y, At(x, y) ^ 0xFFFFFF);
  }
}

namespace {

void PutBigEndian(std::string& out, uint32_t v) {
  // Highest byte first: 1280 is 0x500 and becomes 00 00 05 00.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  // The length counts the data alone, while the checksum below covers the type and the data.
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  PutBigEndian(out, static_cast<uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

std::string EncodePng(const Picture& p, std::string& error) {
  std::string raw;
  // Three bytes a pixel and one filter byte in front of each row.
  raw.reserve(static_cast<size_t>(p.width() * 3 + 1) * p.height());
  for (int y = 0; y < p.height(); ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < p.width(); ++x) {
      const Colour c = p.At(x, y);
      raw += static_cast<char>(c >> 16);
      raw += static_cast<char>(c >> 8);
      raw += static_cast<char>(c);
    }
  }
  // Goes in as the room available and comes back as the length used, hence the resize after
  // compressing.
  uLongf size = compressBound(raw.size());
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9) != Z_OK) {
    error = "cannot compress the picture";
    return {};
  }
  packed.resize(size);
  std::string header;
  PutBigEndian(header, static_cast<uint32_t>(p.width()));
  PutBigEndian(header, static_cast<uint32_t>(p.height()));
  // The length is given because the text holds zero bytes, at which a plain literal would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  std::string out("\x89PNG\r\n\x1A\n", 8);
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", "");
  return out;
}

std::string EncodePpm(const Picture& p) {
  std::string out =
      "P6\n" + std::to_string(p.width()) + " " + std::to_string(p.height()) + "\n255\n";
  for (Colour c : p.pixels()) {
    out += static_cast<char>(c >> 16);
    out += static_cast<char>(c >> 8);
    out += static_cast<char>(c);
  }
  return out;
}

}  // namespace

std::string WritePicture(const Picture& picture, const std::filesystem::path& path) {
  std::string error;
  const std::string name = AsciiUpper(path.filename().string());
  // The extension counts in either case. A file named just ".png" has four characters and is
  // written as PPM.
  const bool png = name.size() > 4 && name.ends_with(".PNG");
  const std::string bytes = png ? EncodePng(picture, error) : EncodePpm(picture);
  // Returns before the file is touched.
  if (!error.empty()) return error;
  // Put in place whole: a failed write keeps the old snapshot.
  return WriteFileWhole(path, bytes);
}

std::optional<Picture> ReadPpm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  int maxval = 0;
  // Accepts only the header form that EncodePpm writes; a comment line in the header makes the
  // read fail.
  if (!(in >> magic >> width >> height >> maxval) || magic != "P6" || maxval != 255 || width <= 0 ||
      height <= 0) {
    return std::nullopt;
  }
  // Takes exactly one byte: skipping all white space could swallow first pixels whose values
  // happen to be blanks or line ends.
  in.get();  // the one blank after the header
  std::string bytes(static_cast<size_t>(width) * height * 3, '\0');
  // A file with too few pixel bytes gives nothing; bytes after the last pixel are ignored.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  Picture p(width, height);
  for (size_t i = 0; i < p.pixels().size(); ++i) {
    // Read as unsigned, since plain char may be signed and 0xFF would then turn into -1.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i * 3);
    p.pixels()[i] = Rgb(b[0], b[1], b[2]);
  }
  return p;
}

}  // namespace zb::platform
