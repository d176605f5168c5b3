#include "voices/report/espeak_mapping.h"

#include <map>
#include <string_view>

namespace zb::report {
namespace {

// espeak name -> our phones, for the names that map one to one or to a
// vowel and a glide. "&", "*", "l", "m", "n" and "N" depend on their
// neighbours and are handled in MapEspeakReading.
const std::map<std::string, std::vector<std::string>, std::less<>>& SimpleNames() {
  static const std::map<std::string, std::vector<std::string>, std::less<>> table = {
      {"a", {"a"}},       {"e", {"e"}},       {"E", {"E"}},       {"i", {"i"}},
      {"I", {"i"}},       {"o", {"o"}},       {"O", {"O"}},       {"u", {"u"}},
      {"y", {"I"}},       {"U", {"U"}},       {"&~", {"an"}},     {"e~", {"en"}},
      {"i~", {"in"}},     {"o~", {"on"}},     {"u~", {"un"}},     {"&U~", {"anw"}},
      {"aI", {"a", "y"}}, {"eI", {"e", "y"}}, {"EI", {"E", "y"}}, {"oI", {"o", "y"}},
      {"OI", {"O", "y"}}, {"uI", {"u", "y"}}, {"aU", {"a", "w"}}, {"eU", {"e", "w"}},
      {"EU", {"E", "w"}}, {"iU", {"i", "w"}}, {"oU", {"o", "w"}}, {"OU", {"O", "w"}},
      {"j", {"y"}},       {"w", {"w"}},       {"p", {"p"}},       {"b", {"b"}},
      {"t", {"t"}},       {"d", {"d"}},       {"k", {"k"}},       {"g", {"g"}},
      {"tS", {"tS"}},     {"dZ", {"dZ"}},     {"f", {"f"}},       {"v", {"v"}},
      {"s", {"s"}},       {"z", {"z"}},       {"S", {"S"}},       {"Z", {"Z"}},
      {"n^", {"J"}},      {"l^", {"L"}},      {"x", {"R"}},       {"R", {"r"}},
      {"r", {"r2"}},      {"m", {"m"}},       {"n", {"n"}},
  };
  return table;
}

// Names that begin a syllable's vowel.
bool IsVowelName(std::string_view name) {
  if (name.empty()) return false;
  const char c = name[0];
  return c == 'a' || c == 'e' || c == 'E' || c == 'i' || c == 'I' || c == 'o' || c == 'O' ||
         c == 'u' || c == 'U' || c == 'y' || c == '&';
}

std::string NasalOf(const std::string& vowel) {
  if (vowel == "a" || vowel == "@") return "an";
  if (vowel == "e" || vowel == "E") return "en";
  if (vowel == "i") return "in";
  if (vowel == "o" || vowel == "O") return "on";
  if (vowel == "u") return "un";
  return {};
}

struct Name {
  std::string text;  // without stress mark or variant mark
  char stress = 0;   // '\'', ',' or 0
};

std::vector<Name> Clean(const std::vector<std::string>& names) {
  std::vector<Name> out;
  for (std::string n : names) {
    Name name;
    while (!n.empty() && (n[0] == '\'' || n[0] == ',')) {
      name.stress = name.stress == '\'' ? '\'' : n[0];
      n.erase(0, 1);
    }
    // "#" marks a variant of the same sound, ":" a long one.
    while (!n.empty() && (n.back() == '#' || n.back() == ':')) n.pop_back();
    if (n.empty() || n == ";" || n == "_") continue;
    name.text = n;
    out.push_back(name);
  }
  return out;
}

size_t CountLh(const std::string& spelling) {
  size_t count = 0;
  for (size_t i = 0; i + 1 < spelling.size(); ++i) {
    const char a = spelling[i], b = spelling[i + 1];
    if ((a == 'l' || a == 'L') && (b == 'h' || b == 'H')) ++count;
  }
  return count;
}

// Whether only an "s" (or nothing) follows position i.
bool AtWordEnd(const std::vector<Name>& names, size_t i) {
  return i + 1 >= names.size() || (i + 2 == names.size() && names[i + 1].text == "s");
}

}  // namespace

Reading MapEspeakReading(const std::vector<std::string>& raw, const std::string& spelling) {
  const std::vector<Name> names = Clean(raw);
  Reading reading;
  auto& out = reading.phones;
  int primary = -1, secondary = -1;
  size_t lh_left = CountLh(spelling);

  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i].text;
    const char stress = names[i].stress;
    const bool has_next = i + 1 < names.size();
    const std::string next = has_next ? names[i + 1].text : std::string();
    const size_t first = out.size();

    if (n == "@-") {
      continue;  // the vowel espeak sounds after a syllable-final tap
    } else if (n == "&") {
      out.push_back(AtWordEnd(names, i) ? "@" : "a");
    } else if (n == "*") {
      const bool coda =
          !has_next || next == "@-" || (!IsVowelName(next) && next != "j" && next != "w");
      out.push_back(coda ? "r2" : "r");
    } else if (n == "l" && next == "j" && lh_left > 0) {
      out.push_back("L");
      --lh_left;
      ++i;
    } else if (n == "l") {
      out.push_back(has_next && (IsVowelName(next) || next == "j") ? "l" : "w");
    } else if ((n == "&~" || n == "o~" || n == "e~") && (next == "y" || next == "j")) {
      out.push_back(n == "&~" ? "anj" : n == "o~" ? "onj" : "enj");
      ++i;
    } else if (n == "N" || ((n == "m" || n == "n") && !out.empty() &&
                            (!has_next || (!IsVowelName(next) && next != "j" && next != "w")))) {
      // A nasal coda: the vowel before it is nasal.
      const size_t k = out.size();
      if (k >= 2 && out[k - 1] == "y" && out[k - 2] == "e") {
        out.pop_back();
        out.back() = AtWordEnd(names, i) ? "enj" : "en";
      } else if (k >= 1 && !NasalOf(out.back()).empty()) {
        out.back() = NasalOf(out.back());
      } else if (k == 0 || !IsNucleus(out.back())) {
        out.push_back(n == "m" ? "m" : "n");  // not after a vowel: a plain nasal
      }
    } else if (const auto it = SimpleNames().find(n); it != SimpleNames().end()) {
      out.insert(out.end(), it->second.begin(), it->second.end());
    } else {
      out.push_back("?" + n);
    }

    if (stress != 0) {
      // A mark on a name that wrote nothing goes to the next phone.
      const int at = static_cast<int>(first < out.size() ? first : out.size());
      if (stress == '\'') {
        primary = at;
      } else {
        secondary = at;
      }
    }
  }
  const int stressed = primary >= 0 ? primary : secondary;
  reading.stressed = stressed < static_cast<int>(out.size()) ? stressed : -1;
  return reading;
}

}  // namespace zb::report
