/*
 * Turns messages, single characters and key names into the items that the speaking session plays
 * in order. Message text is converted to Windows-1252, then either spelled character by character
 * or given its punctuation names and cut into pieces. After that conversion one byte is one
 * character, so the name table is indexed by byte and a cut cannot split a letter. Keys are
 * matched by name while still in UTF-8, and mark names pass through unconverted.
 */
#include "speechd_module/spoken_text.h"

#include <array>
#include <cctype>
#include <optional>

#include "base/text.h"

namespace zb::speechd {
namespace {

// Which punctuation modes read a mark by name: the least mode that does.
enum class Level { kSome, kMost, kAll };

struct CharacterName {
  const char* character;  // UTF-8, one character of Windows-1252
  const char* name;       // UTF-8
  Level level;
};

// Order does not matter here, since NameTable files each entry under its character's code. Each
// character must convert to a single Windows-1252 byte, or its entry is left out of the table.
constexpr CharacterName kCharacterNames[] = {
    {".", "ponto", Level::kAll},
    {",", "vírgula", Level::kAll},
    {"!", "exclamação", Level::kAll},
    {"?", "interrogação", Level::kAll},
    {";", "ponto e vírgula", Level::kMost},
    {":", "dois pontos", Level::kMost},
    {"\"", "aspas", Level::kMost},
    {"'", "apóstrofo", Level::kMost},
    {"(", "abre parênteses", Level::kMost},
    {")", "fecha parênteses", Level::kMost},
    {"[", "abre colchetes", Level::kMost},
    {"]", "fecha colchetes", Level::kMost},
    {"{", "abre chaves", Level::kMost},
    {"}", "fecha chaves", Level::kMost},
    {"-", "hífen", Level::kMost},
    {"«", "abre aspas", Level::kMost},
    {"»", "fecha aspas", Level::kMost},
    {"“", "abre aspas", Level::kMost},
    {"”", "fecha aspas", Level::kMost},
    {"‘", "abre aspas simples", Level::kMost},
    {"’", "fecha aspas simples", Level::kMost},
    {"–", "travessão", Level::kMost},
    {"—", "travessão", Level::kMost},
    {"…", "reticências", Level::kMost},
    {"@", "arroba", Level::kSome},
    {"#", "cerquilha", Level::kSome},
    {"$", "cifrão", Level::kSome},
    {"%", "por cento", Level::kSome},
    {"&", "e comercial", Level::kSome},
    {"*", "asterisco", Level::kSome},
    {"+", "mais", Level::kSome},
    {"=", "igual", Level::kSome},
    {"/", "barra", Level::kSome},
    {"\\", "barra invertida", Level::kSome},
    {"|", "barra vertical", Level::kSome},
    {"<", "menor que", Level::kSome},
    {">", "maior que", Level::kSome},
    {"^", "circunflexo", Level::kSome},
    {"~", "til", Level::kSome},
    {"_", "sublinhado", Level::kSome},
    {"`", "crase", Level::kSome},
    {"§", "parágrafo", Level::kSome},
    {"°", "grau", Level::kSome},
    {"º", "ordinal masculino", Level::kSome},
    {"ª", "ordinal feminino", Level::kSome},
    {"€", "euro", Level::kSome},
    {"£", "libra", Level::kSome},
    {"¢", "centavo", Level::kSome},
    {"©", "copyright", Level::kSome},
    {"®", "marca registrada", Level::kSome},
    {"•", "marcador", Level::kSome},
    {"¿", "abre interrogação", Level::kSome},
    {"¡", "abre exclamação", Level::kSome},
};

// With an empty name the level means nothing; ModeNamesCharacter tests the name first.
struct NameEntry {
  std::string name;  // Windows-1252; empty: none
  Level level = Level::kAll;
};

// Built once, on the first call, and shared afterwards. "€" is three bytes in UTF-8 but converts
// to 0x80, so its name and level land at index 0x80. With 256 entries every uint8_t code is a
// valid index.
const std::array<NameEntry, 256>& NameTable() {
  static const std::array<NameEntry, 256> table = [] {
    std::array<NameEntry, 256> t{};
    for (const CharacterName& c : kCharacterNames) {
      const std::string code = Utf8ToCp1252(c.character);
      if (code.size() == 1) t[static_cast<uint8_t>(code[0])] = {Utf8ToCp1252(c.name), c.level};
    }
    return t;
  }();
  return table;
}

// The marks that end a sentence or a clause keep their place after their
// name.
bool KeepsItsPlace(uint8_t code) {
  return code == '.' || code == ',' || code == ';' || code == ':' || code == '!' || code == '?';
}

// The cast matters where char is signed: 'ç' (0xE7) would be -25 there and count as blank. Control
// codes count as blanks too.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

struct KeyName {
  const char* key;
  const char* name;  // UTF-8
};

// Matched exactly, case included.
constexpr KeyName kKeyNames[] = {
    {"space", "espaço"},
    {"underscore", "sublinhado"},
    {"double-quote", "aspas"},
    {"alt", "alt"},
    {"control", "control"},
    {"hyper", "hyper"},
    {"meta", "meta"},
    {"shift", "shift"},
    {"super", "super"},
    {"backspace", "retrocesso"},
    {"break", "break"},
    {"delete", "delete"},
    {"down", "seta para baixo"},
    {"end", "end"},
    {"enter", "enter"},
    {"escape", "esc"},
    {"home", "home"},
    {"insert", "insert"},
    {"left", "seta para a esquerda"},
    {"menu", "menu"},
    {"next", "page down"},
    {"num-lock", "num lock"},
    {"pause", "pause"},
    {"print", "print screen"},
    {"prior", "page up"},
    {"return", "enter"},
    {"right", "seta para a direita"},
    {"scroll-lock", "scroll lock"},
    {"tab", "tab"},
    {"up", "seta para cima"},
    {"window", "windows"},
    {"kp-enter", "enter do teclado numérico"},
    {"kp-add", "mais do teclado numérico"},
    {"kp-subtract", "menos do teclado numérico"},
    {"kp-multiply", "vezes do teclado numérico"},
    {"kp-divide", "dividido do teclado numérico"},
    {"kp-decimal", "ponto do teclado numérico"},
    {"kp-insert", "insert do teclado numérico"},
    {"kp-delete", "delete do teclado numérico"},
};

// Every word here must also be in kKeyNames, because KeyUtterance dereferences the result of
// KeyNameText for modifiers without testing it.
constexpr const char* kModifiers[] = {"shift", "control", "alt", "super", "hyper", "meta"};

std::optional<std::string> KeyNameText(std::string_view key) {
  for (const KeyName& k : kKeyNames) {
    if (key == k.key) return Utf8ToCp1252(k.name);
  }
  return std::nullopt;
}

bool IsModifier(std::string_view word) {
  for (const char* m : kModifiers) {
    if (word == m) return true;
  }
  return false;
}

// Empty text adds no item, so callers need not test for it.
void AddText(Utterance& u, std::string text) {
  if (!text.empty()) u.push_back({SpeechItem::Kind::kText, std::move(text), 0, 0});
}

// The capital letters of Windows-1252: A-Z, À-Þ but ×, and Š, Œ, Ž, Ÿ.
bool IsCapital(uint8_t code) {
  return (code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7) ||
         code == 0x8A || code == 0x8C || code == 0x8E || code == 0x9F;
}

// The sign for a capital comes before the letter: with kSpell 'A' gives the text "maiúscula" and
// then character 65, with kIcon a tone and then 65. Other modes add the character alone.
void AddCharacter(Utterance& u, uint8_t code, const VoiceSettings& settings) {
  const bool capital = IsCapital(code);
  if (capital && settings.capitals == CapitalMode::kSpell) {
    AddText(u, Utf8ToCp1252("maiúscula"));
  } else if (capital && settings.capitals == CapitalMode::kIcon) {
    u.push_back({SpeechItem::Kind::kCapitalTone, "", 0, 0});
  }
  u.push_back({SpeechItem::Kind::kCharacter, "", code, 0});
}

// One key: a single character by its recorded name, "f1".."f24" as F and
// the number, "kp-N" as the digit of the keypad, a known name in
// Portuguese, anything else as written.
void AddKey(Utterance& u, std::string_view key, const VoiceSettings& settings) {
  const std::string cp = Utf8ToCp1252(key);
  // The size is tested after conversion, since "ç" is two bytes in UTF-8 and one here.
  if (cp.size() == 1) {
    AddCharacter(u, static_cast<uint8_t>(cp[0]), settings);
    return;
  }
  if (auto name = KeyNameText(key)) {
    AddText(u, *name);
    return;
  }
  const bool function_key = key.size() >= 2 && key.size() <= 3 && key[0] == 'f' &&
                            std::isdigit(static_cast<unsigned char>(key[1])) &&
                            (key.size() == 2 || std::isdigit(static_cast<unsigned char>(key[2])));
  if (function_key) {
    // Added directly and not through AddCharacter, so the F of "f12" gets no capital sign; the
    // text "12" follows it.
    u.push_back({SpeechItem::Kind::kCharacter, "", 'F', 0});
    AddText(u, std::string(key.substr(1)));
    return;
  }
  if (key.size() == 4 && key.starts_with("kp-") &&
      std::isdigit(static_cast<unsigned char>(key[3]))) {
    // "kp-7" becomes "7 do teclado numérico".
    AddText(u, std::string(1, key[3]) + " " + Utf8ToCp1252("do teclado numérico"));
    return;
  }
  AddText(u, cp);
}

}  // namespace

std::string NameOfCharacter(uint8_t code) {
  return NameTable()[code].name;
}

// Modes widen from kSome to kAll: '@' is named by all three, ';' by kMost and kAll, '.' by kAll
// alone. Letters and other characters without a name are not named in any mode.
bool ModeNamesCharacter(PunctuationMode mode, uint8_t code) {
  const NameEntry& e = NameTable()[code];
  if (e.name.empty()) return false;
  switch (mode) {
    case PunctuationMode::kNone:
      return false;
    case PunctuationMode::kSome:
      return e.level == Level::kSome;
    case PunctuationMode::kMost:
      return e.level != Level::kAll;
    case PunctuationMode::kAll:
      return true;
  }
  return false;
}

// The name is set between blanks so it cannot join the words beside it. In kAll "Oi. Tu" becomes
// "Oi ponto.  Tu": the full stop stays after its name, and SpeakingPieces can still end the
// sentence there. A mark such as '@' is replaced by its name.
std::string NamePunctuation(std::string_view text, PunctuationMode mode) {
  std::string out;
  for (const char c : text) {
    const auto code = static_cast<uint8_t>(c);
    if (!ModeNamesCharacter(mode, code)) {
      out += c;
      continue;
    }
    out += ' ';
    out += NameOfCharacter(code);
    if (KeepsItsPlace(code)) out += c;
    out += ' ';
  }
  return out;
}

// Expects Windows-1252. A piece ends at a line feed, which is dropped, at a closing mark followed
// by a blank or the end of the text, or when it reaches kMaxPieceBytes. Pieces of blanks alone are
// left out; the others keep their leading blanks.
std::vector<std::string> SpeakingPieces(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  auto finish = [&] {
    if (!Trim(piece).empty()) pieces.push_back(piece);
    piece.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      finish();
      continue;
    }
    piece += c;
    // The blank after the mark is required so that "3.5" stays whole and "..." ends a piece at its
    // last dot only.
    const bool sentence_end = (c == '.' || c == '!' || c == '?' || c == ';' || c == ':') &&
                              (i + 1 == text.size() || IsBlank(text[i + 1]));
    if (sentence_end) {
      finish();
      continue;
    }
    if (piece.size() >= kMaxPieceBytes) {
      // Cut at the last blank when there is one, so no word is split.
      const size_t blank = piece.find_last_of(" \t");
      // A blank at position 0 has no word before it, so cutting there would gain nothing and the
      // whole piece is ended instead.
      if (blank != std::string::npos && blank > 0) {
        // The rest is copied out before finish() clears piece; it then starts the next piece, so
        // the cut word is carried over whole.
        std::string rest = piece.substr(blank + 1);
        piece.resize(blank);
        finish();
        piece = std::move(rest);
      } else {
        finish();
      }
    }
  }
  finish();
  return pieces;
}

Utterance SpelledUtterance(std::string_view text, const VoiceSettings& settings) {
  Utterance u;
  bool pause_due = false;
  for (const char c : text) {
    if (IsBlank(c)) {
      // Only noted here and added before the next character, so a run of blanks gives one pause
      // and blanks at the start or end give none: " a  b " becomes a, pause, b.
      pause_due = !u.empty();
      continue;
    }
    if (pause_due) u.push_back({SpeechItem::Kind::kPause, "", 0, kSpellingWordPause});
    pause_due = false;
    AddCharacter(u, static_cast<uint8_t>(c), settings);
  }
  return u;
}

// Keeps the order of the pieces, so a mark stands between the texts it separated in the message.
Utterance MessageUtterance(const std::vector<SsmlPiece>& pieces, const VoiceSettings& settings) {
  Utterance u;
  for (const SsmlPiece& p : pieces) {
    switch (p.kind) {
      case SsmlPiece::Kind::kMark:
        // The name is not converted as text is: it goes back to the server in the index mark
        // event.
        u.push_back({SpeechItem::Kind::kMark, p.text, 0, 0});
        break;
      case SsmlPiece::Kind::kBreak:
        // A break of no length adds no item.
        if (p.pause_ms > 0) u.push_back({SpeechItem::Kind::kPause, "", 0, p.pause_ms});
        break;
      case SsmlPiece::Kind::kText: {
        const std::string text = Utf8ToCp1252(p.text);
        // Spelling skips NamePunctuation: each mark becomes a character item, and the session
        // finds its recording or name.
        if (settings.spelling) {
          for (SpeechItem& item : SpelledUtterance(text, settings)) u.push_back(std::move(item));
          break;
        }
        for (std::string& piece : SpeakingPieces(NamePunctuation(text, settings.punctuation))) {
          AddText(u, std::move(piece));
        }
        break;
      }
    }
  }
  return u;
}

Utterance CharacterUtterance(std::string_view character, const VoiceSettings& settings) {
  const std::string cp = Utf8ToCp1252(character);
  // Anything that is not one Windows-1252 character, such as the word "space", is treated as a key
  // name.
  if (cp.size() != 1) return KeyUtterance(character, settings);
  Utterance u;
  AddCharacter(u, static_cast<uint8_t>(cp[0]), settings);
  return u;
}

// "shift_a" gives the text "shift" and then the character 'a'. A key that does not split into
// modifiers and a last word goes to AddKey whole.
Utterance KeyUtterance(std::string_view key, const VoiceSettings& settings) {
  Utterance u;
  // "shift_a", "control_alt_delete": modifiers joined to the key by "_";
  // "_" alone, or a word that is no modifier before a "_", is a key itself.
  std::vector<std::string_view> words;
  size_t at = 0;
  while (true) {
    const size_t underscore = key.find('_', at);
    // On the last word underscore is npos and the count is huge; substr limits it to the end of
    // the key. An empty key still yields one empty word, so words.back() below has something to
    // return.
    words.push_back(key.substr(at, underscore - at));
    if (underscore == std::string_view::npos) break;
    at = underscore + 1;
  }
  // "_" splits into two empty words and "shift_" ends in one, so both fail here and are handled as
  // one key. "shift" alone is a single word and is found by AddKey under its own name.
  bool modifiers = words.size() > 1 && !words.back().empty();
  for (size_t i = 0; i + 1 < words.size(); ++i) modifiers = modifiers && IsModifier(words[i]);
  if (!modifiers) {
    AddKey(u, key, settings);
    return u;
  }
  for (size_t i = 0; i + 1 < words.size(); ++i) AddText(u, *KeyNameText(words[i]));
  AddKey(u, words.back(), settings);
  return u;
}

}  // namespace zb::speechd
