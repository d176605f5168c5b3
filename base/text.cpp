/*
 * Trims text, changes its case and converts it between Windows-1252 and UTF-8. Both directions of
 * the conversion rest on the one table of high controls, indexed by byte on the way out and
 * searched by code point on the way back, which is why every byte survives the round trip. The
 * functions take views and answer new strings, except AppendUtf8, which extends the caller's
 * string.
 */
#include "base/text.h"

#include <array>

namespace zb {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
int CodePointToCp1252(char32_t cp) {
  // Outside 0x80..0x9F the byte and the code point are the same number. The code points 0x80..0x9F
  // must go through the table: 0x81 is found there and keeps its value, while 0x80 is absent and
  // gives -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when malformed.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& cp) {
  // The caller must pass an i below text.size(). On a result of 0 the value left in cp means
  // nothing.
  const auto b0 = static_cast<unsigned char>(text[i]);
  size_t len = 0;
  // 0xC0 and 0xC1 could only begin overlong two-byte forms, so they are refused here and the
  // overlong test below needs no case for length 2.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed; this test also keeps the loop
  // below inside the text.
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // These forms pass the bit tests but are not valid UTF-8. E0 80 80 decodes to 0, below 0x800 and
  // so overlong; F4 90 80 80 decodes to 0x110000, above the last code point.
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  const bool invalid = cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
  return (overlong || invalid) ? 0 : len;
}

bool IsTrimmed(char c) {
  // Without the cast, accented bytes would be negative where char is signed, and would be trimmed
  // as if they were blanks.
  return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::string TrimLeft(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && IsTrimmed(text[b])) ++b;
  return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && IsTrimmed(text[e - 1])) --e;
  return std::string(text.substr(0, e));
}

std::string Trim(std::string_view text) {
  // The temporary string from TrimRight lives until the whole expression ends, so the view
  // TrimLeft takes of it stays valid.
  return TrimLeft(TrimRight(text));
}

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

char Cp1252Upper(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // Capitals lie 32 below their small letters here. 0xF7 is the division sign and would otherwise
  // turn into 0xD7, the multiplication sign.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
  switch (b) {
    case 0x9A:  // š
    case 0x9C:  // œ
    case 0x9E:  // ž
      // This group lies 16 apart: 0x9A becomes 0x8A.
      return static_cast<char>(b - 16);
    case 0xFF:  // ÿ
      // Subtracting 32 from 0xFF would give 0xDF, which is ß; the capital Ÿ sits at 0x9F.
      return '\x9F';
    default:
      return c;
  }
}

std::string Cp1252Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Cp1252Upper(c);
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// The code point is not checked, so the caller must pass a valid one. For 0xE7 the upper bits give
// 0xC3 and the lower six give 0xA7.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  // The extra quarter is only an estimate for accented letters, which take two bytes; the string
  // still grows when the text needs more.
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {
      // Only this one byte is consumed, so decoding starts afresh at the next: in E7 61 the first
      // byte is kept and the 61 is then read as a plain "a".
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    const int mapped = CodePointToCp1252(cp);
    out += mapped < 0 ? '?' : static_cast<char>(mapped);
    // The whole sequence is passed over, so a character of several bytes leaves a single "?".
    i += len;
  }
  return out;
}

}  // namespace zb
