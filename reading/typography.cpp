// Typography of the code page read as what it means, before anything else:
// a voice's letter map would otherwise take curly quotes, dashes or the
// ellipsis for letters.
#include <string>

#include "reading/readers.h"

namespace zb::reading {
namespace {

bool IsApostrophe(unsigned char b) {
  return b == 0x27 || b == 0x91 || b == 0x92 || b == 0xB4 || b == 0x60;
}

bool IsQuote(unsigned char b) {
  return b == 0x22 || b == 0x82 || b == 0x84 || b == 0x8B || b == 0x93 || b == 0x94 || b == 0x9B ||
         b == 0xAB || b == 0xBB;
}

// The last character written is a digit, with at most blanks after it.
bool DigitBefore(const std::string& out) {
  size_t i = out.size();
  while (i > 0 && out[i - 1] == ' ') --i;
  return i > 0 && IsDigit(out[i - 1]);
}

bool DigitAfter(std::string_view text, size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i < text.size() && IsDigit(text[i]);
}

// Nothing but blanks since the start of the text or of its line.
bool AtLineStart(std::string_view text, size_t i) {
  while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) --i;
  return i == 0 || text[i - 1] == '\n' || text[i - 1] == '\r';
}

void TrimBlanksAtEnd(std::string& out) {
  while (!out.empty() && out.back() == ' ') out.pop_back();
}

}  // namespace

std::string ReadTypography(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto b = static_cast<unsigned char>(c);
    const bool letters_around =
        i > 0 && i + 1 < text.size() && IsLetter(text[i - 1]) && IsLetter(text[i + 1]);
    if (IsApostrophe(b)) {
      // d'água is one word; an apostrophe elsewhere is a quote.
      if (!letters_around) out += ' ';
    } else if (IsQuote(b)) {
      out += ' ';
    } else if (b == 0x96 || b == 0x97) {
      if (b == 0x96 && DigitBefore(out) && DigitAfter(text, i + 1)) {
        // An en dash between numbers is a range: 10–20.
        TrimBlanksAtEnd(out);
        out += '-';
        while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
      } else if (AtLineStart(text, i)) {
        out += ' ';  // the dash that opens a line of dialogue
      } else {
        TrimBlanksAtEnd(out);
        out += ", ";
      }
    } else if (b == 0x85) {
      out += "...";
    } else if (b < 32 || b == 0x7F || b == 0xA0 || b == 0x95 || b == 0xB7) {
      // Line ends, tabs and other controls, the no-break space and bullets
      // separate words.
      out += ' ';
    } else if (b == 0xAD) {
      // A soft hyphen is only a place to break a line.
    } else if (b == 0x89) {
      out += " por mil ";
    } else if (b == 0x8A || b == 0x9A) {
      out += b == 0x8A ? 'S' : 's';
    } else if (b == 0x8E || b == 0x9E) {
      out += b == 0x8E ? 'Z' : 'z';
    } else if (b == 0x8C || b == 0x9C) {
      out += b == 0x8C ? "OE" : "oe";
    } else if (b == 0x9F) {
      out += 'Y';
    } else if (b == 0x83) {
      out += 'f';
    } else if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D || b == 0x86 ||
               b == 0x87 || b == 0x88 || b == 0x98 || b == 0x99 || b == 0xA8 || b == 0xAF ||
               b == 0xB8) {
      // Undefined bytes, daggers, accents alone and the trade mark: nothing.
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace zb::reading
