#include "diphone/element_player.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "diphone/char_classes.h"
#include "diphone/unit_cut.h"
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

// The peeling of one element: the recursion of PlayElement's pieces and
// their fallbacks, collected instead of played.
class Peeler {
 public:
  Peeler(int stress_mode, const UnitExists& exists) : exists_(exists) {
    out_.stress_mode = stress_mode;
  }

  void Element(std::string_view e, double f) {
    e = e.substr(0, kMaxElement);
    const size_t n = e.size();
    if (n == 0) return;
    if (n == 1) return Piece(e, f);
    const char last = e[n - 1];
    const char before = e[n - 2];
    if (n >= 3) {
      const std::string_view two = e.substr(0, 2);
      if (IsIn(e[0], kUnitConsonants) && IsIn(e[1], kUnitConsonants) && two != "dj" &&
          two != "nh" && two != "rr" && two != "ks" && e.substr(0, 3) != "tch") {
        // A leading consonant of a cluster is played alone, at full length.
        Piece(e.substr(0, 1), 1.0);
        return Element(e.substr(1), f);
      }
      if (before == 'r' && last == 'r') {
        Element(e.substr(0, n - 2), f);
        return Piece("rr", f);
      }
      if (IsIn(last, kUnitConsonants)) {
        Element(e.substr(0, n - 1), f);
        return Piece(e.substr(n - 1), f);
      }
    }
    if (IsIn(last, kSemivowels)) {
      if (IsIn(before, kUnitVowels) && n >= 3) {
        // The syllable up to the vowel, shortened, then the diphthong.
        Element(e.substr(0, n - 1), 0.6);
        return Piece(e.substr(n - 2), f);
      }
      // A nasal mark and a semivowel alone (n = 2) have no vowel to move the
      // semivowel behind; they are played as they stand, below, rather than
      // with whatever follows the element.
      if (IsIn(before, kNasalMarks) && n >= 3) {
        // The semivowel moves in front of the nasal mark.
        const std::string moved = {e[n - 3], last, before};
        if (n == 3) return Piece(moved, f);
        Element(std::string(e.substr(0, n - 2)) + "^", 0.6);
        return Piece(moved, f);
      }
    }
    if (e == "_s") return Piece(e, f);
    if (last == 's') {
      Element(e.substr(0, n - 1), 0.7);
      return Piece("s", f);
    }
    Piece(e, f);
  }

  Peeling Take() { return std::move(out_); }

 private:
  void Piece(std::string_view p, double f) {
    p = p.substr(0, kMaxPiece);
    if (p.empty()) return;
    int& stress_mode = out_.stress_mode;
    if (p[0] == '_') {
      // "_A" is the letter recording "_65"; a lone "_" names no character.
      std::string name = "_";
      if (p.size() > 1) name += std::to_string(static_cast<unsigned char>(p[1]));
      return Name(name, stress_mode, f);
    }
    std::string name = "$";
    bool stressed = false;
    for (const char c : p) {
      if (IsIn(c, kStressVowels)) {
        stressed = true;
        stress_mode = 2;
      }
      if (c == '^') {
        Name(name + "CIRC", stress_mode, f);
        name = '$';
      } else if (c == '~') {
        Name(name + "TIL", stress_mode, f);
        name = '$';
      } else {
        AppendLimited(name, c, kMaxUnitNameText);
      }
    }
    if (name != "$") Name(name, stress_mode, f);
    if (stressed) stress_mode = 0;
  }

  void Name(std::string_view name_in, int mode, double f) {
    const std::string name = Limited(std::string(name_in), kMaxUnitNameText);
    if (name.empty()) return;
    if (exists_(name)) return Add(PeeledUnit::Kind::kPlay, name, mode, f);
    const size_t l = name.size();
    if (l <= 2) return Add(PeeledUnit::Kind::kNoise, name, mode, f);
    const char x = name[l - 1];
    if (IsIn(x, kUnitVowels)) {
      // A consonant-vowel unit: the consonant, then the vowel alone.
      Name(name.substr(0, l - 1), mode, f * 0.9);
      return Name(std::string("$") + x, mode, f);
    }
    if (name.ends_with("CIRC") && l >= 7) {
      Name(name.substr(0, l - 5), mode, f * 0.9);
      return Name('$' + name.substr(l - 5), mode, f);
    }
    if (name.ends_with("TIL")) {
      // A nasal vowel: the closed vowel (played as stressed) or a nasal i or
      // u as an oral one, then a short nasal consonant.
      const std::string m = name.substr(0, l - 3);
      const char vowel = AsciiUpper(m.back());
      if (vowel == 'I' || vowel == 'U') {
        Name(m, mode, f * 0.9);
      } else {
        Name(m + "CIRC", 2, f * 0.9);
      }
      return Name("$nn", 1, 0.9);
    }
    Add(PeeledUnit::Kind::kNothing, name, mode, f);
  }

  void Add(PeeledUnit::Kind kind, const std::string& name, int mode, double f) {
    out_.units.push_back({kind, name, mode, f});
  }

  const UnitExists& exists_;
  Peeling out_;
};

// The length of a letter recording's samples: its data chunk after "RIFF"
// and the "fmt " chunk (their contents not examined), then chunks up to
// "data", each directly after the one before; 0 when there is none.
uint64_t LetterDataLength(platform::InputFile& file) {
  uint8_t head[12];
  uint8_t chunk[8];
  if (file.Read(head) == 12 && ChunkIdIs(head, 0, "RIFF") && file.Read(chunk) == 8 &&
      ChunkIdIs(chunk, 0, "fmt ") && file.Skip(ReadLe32(chunk, 4))) {
    while (file.Read(chunk) == 8) {
      if (ChunkIdIs(chunk, 0, "data")) return ReadLe32(chunk, 4);
      if (!file.Skip(ReadLe32(chunk, 4))) break;
    }
  }
  return 0;
}

}  // namespace

Peeling PeelElement(std::string_view e, double f, int stress_mode, const UnitExists& exists) {
  Peeler peeler(stress_mode, exists);
  peeler.Element(e, f);
  return peeler.Take();
}

ElementPlayer::ElementPlayer(UnitInventory& inventory, OutputBuffer& output,
                             const DiphoneShaping& shaping, const std::string& letter_folder)
    : inventory_(inventory), output_(output), shaping_(shaping), letter_folder_(letter_folder) {}

void ElementPlayer::PlayElement(std::string_view e, double f) {
  const Peeling peeling =
      PeelElement(e, f, stress_mode_, [this](std::string_view name) { return Exists(name); });
  stress_mode_ = peeling.stress_mode;
  for (const PeeledUnit& u : peeling.units) {
    if (u.kind == PeeledUnit::Kind::kNoise) {
      output_.AppendNoise();
    } else if (u.kind == PeeledUnit::Kind::kPlay) {
      if (u.name[0] == '_') {
        PlayLetterRecording(u.name);
      } else {
        PlayInventoryUnit(u.name, u.mode, u.factor);
      }
    }
  }
}

bool ElementPlayer::Exists(std::string_view name) const {
  if (name[0] != '_') return inventory_.Find(AsciiUpper(name)) != nullptr;
  auto file = platform::InputFile::Open(letter_folder_ + std::string(name) + ".wav");
  return file && LetterDataLength(*file) > 0;
}

void ElementPlayer::PlayInventoryUnit(std::string_view name, int mode, double f) {
  const UnitRecord* unit = inventory_.Find(AsciiUpper(name));
  if (!unit) return;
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
  const std::span<uint8_t> into = output_.FreeBytes(k);
  const size_t got = inventory_.Read(*unit, into);
  // An end off a quiet point would click, cut short or played whole; a
  // quiet end is left as it is.
  EndCutQuietly(into.first(got));
  output_.Commit(got);
}

void ElementPlayer::PlayLetterRecording(std::string_view name) {
  auto file = platform::InputFile::Open(letter_folder_ + std::string(name) + ".wav");
  if (!file) return;
  const uint64_t length = LetterDataLength(*file);
  if (length == 0) return;
  const std::span<uint8_t> scratch = output_.Scratch();
  const size_t got =
      file->Read(scratch.first(static_cast<size_t>(std::min<uint64_t>(length, scratch.size()))));
  output_.Append(scratch.first(got));
}

}  // namespace zb::diphone
