#include "voices/check/unit_reach.h"

#include "base/text.h"

namespace zb::voices {
namespace {

constexpr std::string_view kUnitVowels = "AEIOUaeiouwy";
constexpr std::string_view kUnitConsonants = "bcdfgjklmnpqrstvxz";

bool In(char c, std::string_view set) {
  return set.find(c) != std::string_view::npos;
}

}  // namespace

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
  const size_t n = e.size();
  if (n == 0) return;
  if (n == 1) return Piece(e, out);
  const char last = e[n - 1], before = e[n - 2];
  if (n >= 3) {
    if (In(e[0], kUnitConsonants) && In(e[1], kUnitConsonants) && !e.starts_with("dj") &&
        !e.starts_with("nh") && !e.starts_with("rr") && !e.starts_with("ks") &&
        !e.starts_with("tch")) {
      Piece(e.substr(0, 1), out);
      return Element(e.substr(1), out);
    }
    if (before == 'r' && last == 'r') {
      Element(e.substr(0, n - 2), out);
      return Piece("rr", out);
    }
    if (In(last, kUnitConsonants)) {
      Element(e.substr(0, n - 1), out);
      return Piece(e.substr(n - 1), out);
    }
  }
  if (last == 'w' || last == 'y') {
    if (In(before, kUnitVowels) && n >= 3) {
      Element(e.substr(0, n - 1), out);
      return Piece(e.substr(n - 2), out);
    }
    if (before == '^' || before == '~') {
      // With n = 2 the synthesizer would read past the element; no rule of
      // ours writes a nasal mark right before a semivowel at a group's start.
      if (n == 2) return out.lost.push_back(std::string(e));
      // The semivowel moves in front of the nasal mark.
      const std::string moved = {e[n - 3], last, before};
      if (n == 3) return Piece(moved, out);
      const std::string stem =
          before == '~' ? std::string(e.substr(0, n - 2)) + "^" : std::string(e.substr(0, n - 1));
      Element(stem, out);
      return Piece(moved, out);
    }
  }
  if (e == "_s") return Piece(e, out);
  if (last == 's') {
    Element(e.substr(0, n - 1), out);
    return Piece("s", out);
  }
  Piece(e, out);
}

void UnitReachWalker::Piece(std::string_view p, UnitReach& out) const {
  if (!p.empty() && p[0] == '_') {
    const int code = p.size() > 1 ? static_cast<unsigned char>(p[1]) : 0;
    return Name('_' + std::to_string(code), out);
  }
  std::string name = "$";
  for (const char c : p) {
    if (c == '^') {
      Name(name + "CIRC", out);
      name = '$';
    } else if (c == '~') {
      Name(name + "TIL", out);
      name = '$';
    } else if (name.size() < 12) {
      name += c;
    }
  }
  if (name != "$") Name(name, out);
}

void UnitReachWalker::Name(const std::string& name, UnitReach& out) const {
  const bool found =
      name[0] == '_' ? letters_.contains(name) : inventory_.contains(AsciiUpper(name));
  if (found) return out.played.push_back(name[0] == '_' ? name : AsciiUpper(name));
  const size_t l = name.size();
  if (l <= 2) return out.lost.push_back(name);
  const char x = name[l - 1];
  if (In(x, kUnitVowels)) {
    Name(name.substr(0, l - 1), out);
    return Name(std::string("$") + x, out);
  }
  if (name.ends_with("CIRC") && l >= 7) {
    Name(name.substr(0, l - 5), out);
    return Name('$' + name.substr(l - 5), out);
  }
  if (name.ends_with("TIL")) {
    const std::string m = name.substr(0, l - 3);
    const char before = AsciiUpper(m.back());
    Name(before == 'I' || before == 'U' ? m : m + "CIRC", out);
    return Name("$nn", out);
  }
  out.lost.push_back(name);
}

}  // namespace zb::voices
