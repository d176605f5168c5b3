#include "voices/check/unit_reach.h"

#include "base/text.h"
#include "diphone/element_player.h"

namespace zb::voices {

UnitReachWalker::UnitReachWalker(std::set<std::string> inventory, std::set<std::string> letters)
    : inventory_(std::move(inventory)), letters_(std::move(letters)) {}

UnitReach UnitReachWalker::Walk(std::string_view u) const {
  UnitReach out;
  size_t cursor = 0;
  while (cursor < u.size()) {
    if (u[cursor] == '[') ++cursor;
    std::string e;
    while (cursor < u.size() && u[cursor] != ' ' && u[cursor] != ']') {
      const char c = u[cursor];
      if (c == '/') {
        if (e.size() >= 9) break;
        ++cursor;
      } else if (c == '_') {
        // The underscore takes the next character with it, even a blank, slash or "]" that would
        // otherwise end the element or be dropped.
        const std::string pair(u.substr(cursor, 2));
        if (e.size() < 40) e += pair.substr(0, 40 - e.size());
        cursor += pair.size();
      } else {
        if (e.size() < 40) e += c;
        ++cursor;
      }
    }
    // The character that ended the element (a blank, "]" or the slash
    // that cut a long element) is passed over.
    if (cursor < u.size()) ++cursor;
    if (e == "_," || e == "_." || e == "_;" || e == "_:") continue;
    Element(e, out);
  }
  return out;
}

void UnitReachWalker::Element(std::string_view e, UnitReach& out) const {
  // The stress mode changes only which units are shortened, not which are played.
  const diphone::Peeling peeling = diphone::PeelElement(e, 1.0, 1, [this](std::string_view name) {
    return name[0] == '_' ? letters_.contains(std::string(name))
                          : inventory_.contains(AsciiUpper(name));
  });
  for (const diphone::PeeledUnit& u : peeling.units) {
    if (u.kind != diphone::PeeledUnit::Kind::kPlay) {
      out.lost.push_back(u.name);
    } else {
      out.played.push_back(u.name[0] == '_' ? u.name : AsciiUpper(u.name));
    }
  }
}

}  // namespace zb::voices
