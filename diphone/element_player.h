// Plays the elements of a UnitString into the OutputBuffer: an element is
// peeled from the right into pieces, each piece becomes unit names ("$"
// and its letters, "^" as CIRC and "~" as TIL, or "_" and a character's
// code for a letter recording), and a name the inventory lacks falls back
// to shorter names, a short nasal, or a burst of noise.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "diphone/output_buffer.h"
#include "diphone/unit_inventory.h"

namespace zb::diphone {

// The three lengths, in bytes, that shape the units.
struct DiphoneShaping {
  int32_t cortefon = 400;  // cut from the end of each unstressed unit
  int32_t sobrafon = 0;    // least length that cut leaves
  int32_t interpal = 100;  // silence between words
  bool operator==(const DiphoneShaping&) const = default;
};

inline constexpr size_t kMaxElement = 40;
inline constexpr size_t kMaxPiece = 12;

// One step of playing an element, as peeling finds it.
struct PeeledUnit {
  enum class Kind {
    kPlay,     // a unit of the inventory ("$KA", any case) or a letter recording ("_65")
    kNoise,    // a name too short for any fallback: a burst of noise
    kNothing,  // a name with no fallback: nothing is played
  };
  Kind kind = Kind::kPlay;
  std::string name;
  int mode = 0;         // the stress mode it plays in: below 2 it may be shortened
  double factor = 1.0;  // its length factor
};

struct Peeling {
  std::vector<PeeledUnit> units;  // in playing order
  int stress_mode = 1;            // the stress mode after the element
};

// Whether a unit name ("$KA" in any case, or a letter recording's "_65")
// can be played.
using UnitExists = std::function<bool(std::string_view name)>;

// How the player plays element e (at most 40 characters are read) at length
// factor f, starting in stress_mode: peeled from the right into pieces, each
// piece turned into unit names, and a name that does not exist replaced by
// its fallbacks.
Peeling PeelElement(std::string_view e, double f, int stress_mode, const UnitExists& exists);

class ElementPlayer {
 public:
  // The player keeps references: all four outlive it. letter_folder ends
  // in a backslash.
  ElementPlayer(UnitInventory& inventory, OutputBuffer& output, const DiphoneShaping& shaping,
                const std::string& letter_folder);

  // A word group begins: its units may be shortened until a stressed vowel.
  void BeginGroup() { stress_mode_ = 1; }

  // Plays element e (at most 40 characters) at length factor f.
  void PlayElement(std::string_view e, double f);

 private:
  bool Exists(std::string_view name) const;
  void PlayInventoryUnit(std::string_view name, int mode, double f);
  void PlayLetterRecording(std::string_view name);

  UnitInventory& inventory_;
  OutputBuffer& output_;
  const DiphoneShaping& shaping_;
  const std::string& letter_folder_;
  // 1 at a group's start, 2 while a piece holding a stressed vowel plays, 0
  // after it; units are shortened only below 2.
  int stress_mode_ = 1;
};

}  // namespace zb::diphone
