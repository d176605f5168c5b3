// Times of day: "quatorze horas e trinta minutos", "uma hora", "duas
// horas"; "ao meio-dia" and "à meia-noite" after the prepositions that
// name a moment.
#include <string>

#include "reading/number_words.h"
#include "reading/readers.h"

namespace zb::reading {
namespace {

bool IsHourMark(const Token& t) {
  return t.IsWord() && (t.text == "h" || t.text == "H" || t.text == "hs" || t.text == "hrs");
}

// Asked only after an hour mark and two digits, so the m of 14h30m is taken as minutes while the
// one in 100 m is not touched.
bool IsMinuteMark(const Token& t) {
  return t.IsWord() && (t.text == "min" || t.text == "m");
}

// Exactly two digits, up to max: 08 passes, 8 does not. After false, value may hold the refused
// number, so use it only on true.
bool TwoDigits(const Token& t, uint64_t max, uint64_t& value) {
  return t.IsNumber() && t.text.size() == 2 && DigitsValue(t.text, value) && value <= max;
}

// 24 is accepted as well as 0; TimeWords treats both as midnight.
bool Hour(const Token& t, uint64_t& value) {
  return t.IsNumber() && t.text.size() <= 2 && DigitsValue(t.text, value) && value <= 24;
}

// The gender hangs on the exact text "hora": 21 gives "vinte e uma horas" but "vinte e um
// minutos". Zero takes the plural.
std::string Plural(uint64_t n, const char* one, const char* many) {
  return CardinalWords(n, std::string(one) == "hora" ? Gender::kFeminine : Gender::kMasculine) +
         " " + (n == 1 ? one : many);
}

// The preposition before a time said as meio-dia or meia-noite: às and das
// become ao and do (à and da for meia-noite).
bool AdjustPreposition(Tokens& tokens, size_t at, bool midnight) {
  const size_t p = PreviousNonBlank(tokens, at);
  if (p == kNone || !tokens[p].IsWord()) return false;
  const std::string w = Lower(tokens[p].text);
  if (w == W("às") || w == "as" || w == W("à")) {
    tokens[p].text = midnight ? W("à") : "ao";
    return true;
  }
  if (w == "das" || w == "da" || w == "do") {
    tokens[p].text = midnight ? "da" : "do";
    return true;
  }
  // These fit as written and stay. After any other word the answer is false, nothing is changed
  // and the time is said in hours.
  return w == W("até") || w == "desde" || w == W("após") || w == "ao";
}

std::string TimeWords(Tokens& tokens, size_t at, uint64_t h, uint64_t m, int64_t s) {
  // A negative s means no seconds were written, so 12:00:00 is still said in hours.
  // AdjustPreposition stands last because it rewrites a token: it may run only once the time is
  // known to be exact noon or midnight.
  if (m == 0 && s < 0 && (h == 12 || h == 0 || h == 24) && AdjustPreposition(tokens, at, h != 12)) {
    return h == 12 ? "meio-dia" : "meia-noite";
  }
  std::string words = Plural(h, "hora", "horas");
  if (m > 0) words += (s > 0 ? " " : " e ") + Plural(m, "minuto", "minutos");
  if (s > 0) words += " e " + Plural(static_cast<uint64_t>(s), "segundo", "segundos");
  return words;
}

}  // namespace

void ReadTimes(Tokens& tokens, const ReadingLists&) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    uint64_t h = 0, m = 0, s = 0;
    if (!Hour(At(tokens, i), h)) continue;
    // Inside a longer run: once 10:20:30:40 is refused at 10, this keeps 20:30:40 from being read
    // as a time.
    if (i > 0 && (tokens[i - 1].IsSymbol(':') || tokens[i - 1].IsSymbol('.'))) continue;
    size_t last = 0;
    int64_t seconds = -1;
    if (At(tokens, i + 1).IsSymbol(':') && TwoDigits(At(tokens, i + 2), 59, m)) {
      // 14:30, 14:30:15, 14:30h.
      last = i + 3;
      if (At(tokens, last).IsSymbol(':') && TwoDigits(At(tokens, last + 1), 59, s)) {
        seconds = static_cast<int64_t>(s);
        last += 2;
      }
      if (IsHourMark(At(tokens, last))) ++last;
      // A number still follows, so this is no time and is left for the later readers. 14:30:5 ends
      // here, its 5 having failed TwoDigits.
      if (At(tokens, last).IsNumber() ||
          (At(tokens, last).IsSymbol(':') && At(tokens, last + 1).IsNumber())) {
        continue;
      }
    } else if (IsHourMark(At(tokens, i + 1))) {
      // 14h, 14h30, 14h30min.
      last = i + 2;
      if (TwoDigits(At(tokens, last), 59, m)) {
        ++last;
        if (IsMinuteMark(At(tokens, last))) ++last;
      } else if (At(tokens, last).IsNumber()) {
        continue;
      }
    } else {
      continue;
    }
    // TimeWords may change the text of the preposition before i but moves no token, so i and last
    // still hold for Replace.
    const std::string words = TimeWords(tokens, i, h, m, seconds);
    Replace(tokens, i, last, words);
  }
}

}  // namespace zb::reading
