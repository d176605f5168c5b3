// Which inventory units and letter recordings a UnitString asks for, found
// by walking it as the diphone synthesizer does: elements cut at blanks and
// group ends, then peeled by the synthesizer's own peeling (PeelElement,
// diphone/element_player.h) with its fallbacks. Used to check that a
// voice's rules only produce what its inventory can play.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zb::voices {

struct UnitReach {
  std::vector<std::string> played;  // names found, in playing order
  std::vector<std::string> lost;    // names that end in noise or in nothing
};

class UnitReachWalker {
 public:
  // inventory: the index names (upper case); letters: the file stems of the
  // letter folder, such as "_65".
  UnitReachWalker(std::set<std::string> inventory, std::set<std::string> letters);

  UnitReach Walk(std::string_view unit_string) const;

 private:
  void Element(std::string_view e, UnitReach& out) const;

  std::set<std::string> inventory_;
  std::set<std::string> letters_;
};

}  // namespace zb::voices
