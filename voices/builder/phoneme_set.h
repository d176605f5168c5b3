// The voice's phoneme alphabet: a Brazilian Portuguese SAMPA set written only
// with the characters a diphone-list name may hold (letters, "2", "@", "_"),
// with the espeak-ng mnemonics the carrier words are spoken with.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace zb::voices {

// What a phone's class means for carriers and for cutting.
enum class PhoneKind {
  kSilence,
  kVowel,         // full (stressable) oral or nasal vowel, nasal diphthong
  kReduced,       // unstressed final vowel
  kGlide,         // semivowel
  kUnvoicedStop,  // espeak stamps these at the burst; silent closure before it
  kVoicedStop,    // espeak stamps these at closure onset; voice bar, then burst
  kContinuant,    // fricatives, nasals, liquids, tap
};

struct PhoneDef {
  std::string name;                 // our symbol, as phoneme lines write it
  std::string espeak;               // mnemonic for espeak's phoneme input
  std::vector<std::string> events;  // espeak phoneme events it yields, in order
  PhoneKind kind;
  std::string example;  // a word with the sound (UTF-8)
};

inline bool IsStop(const PhoneDef& p) {
  return p.kind == PhoneKind::kUnvoicedStop || p.kind == PhoneKind::kVoicedStop;
}

std::span<const PhoneDef> PhoneSet();
const PhoneDef* FindPhone(const std::string& name);

}  // namespace zb::voices
