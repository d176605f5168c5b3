#include "diphone/element_player.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "diphone/char_classes.h"
#include "sound/wav_header.h"

namespace zb::diphone {
namespace {

constexpr std::string_view kUnitVowels = "AEIOUaeiouwy";
constexpr std::string_view kUnitConsonants = "bcdfgjklmnpqrstvxz";
constexpr std::string_view kSemivowels = "wy";
constexpr std::string_view kNasalMarks = "^~";
constexpr std::string_view kStressVowels = "AEIOU";
constexpr size_t kMaxUnitNameText = 12;

// Appends c unless the text already has its limit of characters.
void AppendLimited(std::string& text, char c, size_t limit) {
  if (text.size() < limit) text += c;
}

std::string Limited(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// len x f truncated. The factors are products of 0.9, 0.7 and 0.6, which
// binary fractions hold only nearly; the small margin keeps a product that
// is a whole number (1000 x 0.6) from truncating one byte short.
int64_t Scaled(int64_t len, double f) {
  return static_cast<int64_t>(std::floor(static_cast<double>(len) * f + 1e-7));
}

}  // namespace

ElementPlayer::ElementPlayer(UnitInventory& inventory, OutputBuffer& output,
                             const DiphoneShaping& shaping, const std::string& letter_folder)
    : inventory_(inventory), output_(output), shaping_(shaping), letter_folder_(letter_folder) {}

void ElementPlayer::PlayElement(std::string_view e, double f) {
  e = e.substr(0, kMaxElement);
  const size_t n = e.size();
  if (n == 0) return;
  if (n == 1) return PlayPiece(e, f);
  const char last = e[n - 1];
  const char before = e[n - 2];
  if (n >= 3) {
    const std::string_view two = e.substr(0, 2);
    if (IsIn(e[0], kUnitConsonants) && IsIn(e[1], kUnitConsonants) && two != "dj" && two != "nh" &&
        two != "rr" && two != "ks" && e.substr(0, 3) != "tch") {
      // A leading consonant of a cluster is played alone, at full length.
      PlayPiece(e.substr(0, 1), 1.0);
      return PlayElement(e.substr(1), f);
    }
    if (before == 'r' && last == 'r') {
      PlayElement(e.substr(0, n - 2), f);
      return PlayPiece("rr", f);
    }
    if (IsIn(last, kUnitConsonants)) {
      PlayElement(e.substr(0, n - 1), f);
      return PlayPiece(e.substr(n - 1), f);
    }
  }
  if (IsIn(last, kSemivowels)) {
    if (IsIn(before, kUnitVowels) && n >= 3) {
      // The syllable up to the vowel, shortened, then the diphthong.
      PlayElement(e.substr(0, n - 1), 0.6);
      return PlayPiece(e.substr(n - 2), f);
    }
    // A nasal mark and a semivowel alone (n = 2) have no vowel to move the
    // semivowel behind; they are played as they stand, below, rather than
    // with whatever follows the element.
    if (IsIn(before, kNasalMarks) && n >= 3) {
      // The semivowel moves in front of the nasal mark.
      const std::string moved = {e[n - 3], last, before};
      if (n == 3) return PlayPiece(moved, f);
      PlayElement(std::string(e.substr(0, n - 2)) + "^", 0.6);
      return PlayPiece(moved, f);
    }
  }
  if (e == "_s") return PlayPiece(e, f);
  if (last == 's') {
    PlayElement(e.substr(0, n - 1), 0.7);
    return PlayPiece("s", f);
  }
  PlayPiece(e, f);
}

void ElementPlayer::PlayPiece(std::string_view p, double f) {
  p = p.substr(0, kMaxPiece);
  if (p.empty()) return;
  if (p[0] == '_') {
    // "_A" is the letter recording "_65"; a lone "_" names no character.
    std::string name = "_";
    if (p.size() > 1) name += std::to_string(static_cast<unsigned char>(p[1]));
    return PlayUnitName(name, stress_mode_, f);
  }
  std::string name = "$";
  bool stressed = false;
  for (const char c : p) {
    if (IsIn(c, kStressVowels)) {
      stressed = true;
      stress_mode_ = 2;
    }
    if (c == '^') {
      PlayUnitName(name + "CIRC", stress_mode_, f);
      name = '$';
    } else if (c == '~') {
      PlayUnitName(name + "TIL", stress_mode_, f);
      name = '$';
    } else {
      AppendLimited(name, c, kMaxUnitNameText);
    }
  }
  if (name != "$") PlayUnitName(name, stress_mode_, f);
  if (stressed) stress_mode_ = 0;
}

void ElementPlayer::PlayUnitName(std::string_view name_in, int mode, double f) {
  const std::string name = Limited(std::string(name_in), kMaxUnitNameText);
  if (name.empty()) return;
  const bool found = name[0] == '_' ? PlayLetterRecording(name) : PlayInventoryUnit(name, mode, f);
  if (found) return;
  const size_t l = name.size();
  if (l <= 2) return output_.AppendNoise();
  const char x = name[l - 1];
  if (IsIn(x, kUnitVowels)) {
    // A consonant-vowel unit: the consonant, then the vowel alone.
    PlayUnitName(name.substr(0, l - 1), mode, f * 0.9);
    return PlayUnitName(std::string("$") + x, mode, f);
  }
  if (name.ends_with("CIRC") && l >= 7) {
    PlayUnitName(name.substr(0, l - 5), mode, f * 0.9);
    return PlayUnitName('$' + name.substr(l - 5), mode, f);
  }
  if (name.ends_with("TIL")) {
    // A nasal vowel: the closed vowel (played as stressed) or a nasal i or
    // u as an oral one, then a short nasal consonant.
    const std::string m = name.substr(0, l - 3);
    const char vowel = AsciiUpper(m.back());
    if (vowel == 'I' || vowel == 'U') {
      PlayUnitName(m, mode, f * 0.9);
    } else {
      PlayUnitName(m + "CIRC", 2, f * 0.9);
    }
    return PlayUnitName("$nn", 1, 0.9);
  }
}

bool ElementPlayer::PlayInventoryUnit(std::string_view name, int mode, double f) {
  const UnitRecord* unit = inventory_.Find(AsciiUpper(name));
  if (!unit) return false;
  int64_t len = unit->length;
  if (mode < 2 && name.size() >= 3) {
    int64_t shortened = len - shaping_.cortefon;
    if (shortened < shaping_.sobrafon) {
      shortened = len >= shaping_.sobrafon ? shaping_.sobrafon : len;
    }
    len = shortened;
  }
  const int64_t room = static_cast<int64_t>(OutputBuffer::DataRoom());
  const size_t k = static_cast<size_t>(std::clamp<int64_t>(Scaled(len, f), 0, room));
  // Making room before the read lets the unit be read straight into place;
  // the room asked for is k either way.
  output_.EnsureRoom(k);
  output_.Commit(inventory_.Read(*unit, output_.FreeBytes(k)));
  return true;
}

bool ElementPlayer::PlayLetterRecording(std::string_view name) {
  auto file = platform::InputFile::Open(letter_folder_ + std::string(name) + ".wav");
  if (!file) return false;
  // Only the data chunk counts: "RIFF" and the "fmt " chunk first (their
  // contents not examined), then chunks up to "data", each directly after
  // the one before.
  uint64_t length = 0;
  uint8_t head[12];
  uint8_t chunk[8];
  if (file->Read(head) == 12 && ChunkIdIs(head, 0, "RIFF") && file->Read(chunk) == 8 &&
      ChunkIdIs(chunk, 0, "fmt ") && file->Skip(ReadLe32(chunk, 4))) {
    while (file->Read(chunk) == 8) {
      if (ChunkIdIs(chunk, 0, "data")) {
        length = ReadLe32(chunk, 4);
        break;
      }
      if (!file->Skip(ReadLe32(chunk, 4))) break;
    }
  }
  if (length == 0) return false;
  const std::span<uint8_t> scratch = output_.Scratch();
  const size_t got =
      file->Read(scratch.first(static_cast<size_t>(std::min<uint64_t>(length, scratch.size()))));
  output_.Append(scratch.first(got));
  return true;
}

}  // namespace zb::diphone
