/*
 * Loads a voice's prosody settings and uses them to turn normalised text into coded tokens.
 * LoadProsody reads the file once, then looks for three sections and hands each to its own Read
 * method; the first failure stops the load, and what was read before it stays in the tables.
 * TokeniseForProsody looks words up in the sorted class table and writes the class into each
 * token, from where AssignIntonation takes it to match the patterns. File text and classes are
 * compared as Windows-1252 bytes, so accented literals are converted first.
 */
#include "tts/prosody.h"

#include <algorithm>
#include <optional>
#include <span>

#include "base/text.h"
#include "platform/window/message_box.h"
#include "tts/letters.h"
#include "tts/voice_file.h"

namespace zb::tts {
namespace {

constexpr std::string_view kMessageTitle = "ZuvraTts";

// Messages are written here in UTF-8 and shown in Windows-1252.
void ShowProsodyMessage(std::string_view utf8_text, std::string_view line = {}) {
  // Only the fixed text is converted; line comes from the voice file and is in Windows-1252
  // already.
  platform::ShowMessageBox(kMessageTitle, Utf8ToCp1252(utf8_text) + std::string(line));
}

constexpr std::string_view kBadPhoneme = "Configuração da prosódia: fonema errado: ";
constexpr std::string_view kBadKey = "Configuração da prosódia: chave errada: ";
// A table's capacity or a pitch value is not covered by the file's own
// messages; these name the line like the others do.
constexpr std::string_view kTableFull = "Configuração da prosódia: tabela cheia: ";
constexpr std::string_view kBadValue = "Configuração da prosódia: valor errado: ";

// The entry lines of the section whose trimmed header line equals header,
// searched from the start of the file: up to the next line that begins with
// "[" or the end, without empty lines and "*" or ";" comments. Nothing when
// the header is missing.
std::optional<std::vector<std::string>> SectionEntries(const std::vector<std::string>& lines,
                                                       std::string_view utf8_header) {
  // The file has one byte for "Ç" where UTF-8 has two, so an unconverted header with accents would
  // never match.
  const std::string header = Utf8ToCp1252(utf8_header);
  auto it = std::find_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return Trim(line) == header; });
  // A missing header is kept apart from a section without entries: the first makes the load fail,
  // the second is accepted.
  if (it == lines.end()) return std::nullopt;
  std::vector<std::string> entries;
  for (++it; it != lines.end(); ++it) {
    const std::string& line = *it;
    if (line.empty() || line[0] == '*' || line[0] == ';') continue;
    // The line is not trimmed here, unlike in the header search, so " [CHAVES]" with a leading
    // space does not end the section but becomes an entry.
    if (line[0] == '[') break;
    entries.push_back(line);
  }
  return entries;
}

// A code as the stages carry it: three characters, digits, the first may be
// "?". Anything else would break the "code|text" items further on.
bool IsValidCode(std::string_view code) {
  // The indexes below rely on this length. "345" and "?22" pass, "34" and "3?5" do not.
  if (code.size() != 3) return false;
  if (code[0] != '?' && !IsDigit(code[0])) return false;
  return IsDigit(code[1]) && IsDigit(code[2]);
}

// The class characters of an item "[XY]text": its second and third
// characters; empty for no item.
std::string_view ClassOf(std::string_view item) {
  // "[XX]casa" gives "XX". The result is a view into item, which must outlive it.
  if (item.size() < 2) return {};
  return item.substr(1, 2);
}

bool FieldMatches(std::string_view field, std::string_view word_class) {
  return field.empty() || field == word_class;
}

}  // namespace

bool ProsodySettings::LoadProsody(const std::filesystem::path& file) {
  // The tables are emptied before the file is read, so a failed load keeps no entry of an earlier
  // one. The pitch levels are not reset here and last until a TABHERTZ line replaces them.
  durations_.clear();
  classes_.clear();
  patterns_.clear();
  hertz_ = kDefaultHertz;

  const auto lines = ReadVoiceFileLines(file);
  if (!lines) {
    ShowProsodyMessage("Configuração da prosódia não foi achada");
    return false;
  }
  // The order of these steps does not bind the file's layout; it only decides which error is shown
  // when there are several.
  const auto durations = SectionEntries(*lines, "[DURAÇÃO]");
  if (!durations) {
    ShowProsodyMessage("Duração dos difones errada ou ausente");
    return false;
  }
  // The Read methods show their own message, so nothing is added here.
  if (!ReadDurations(*durations)) return false;

  const auto classes = SectionEntries(*lines, "[CHAVES]");
  if (!classes) {
    ShowProsodyMessage("Prosódia: palavras chaves ausentes");
    return false;
  }
  if (!ReadClasses(*classes)) return false;

  const auto patterns = SectionEntries(*lines, "[PROSÓDIA]");
  if (!patterns) {
    ShowProsodyMessage("Prosódia: especificações ausentes");
    return false;
  }
  return ReadPatterns(*patterns);
}

bool ProsodySettings::ReadDurations(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      ShowProsodyMessage(kBadPhoneme, line);
      return false;
    }
    // Repeated phonemes are not merged: each line takes a place, and the 101st entry fails the
    // load.
    if (durations_.size() == kMaxDurations) {
      ShowProsodyMessage(kTableFull, line);
      return false;
    }
    Duration entry;
    // "longname=70" is stored as "lo". Case is kept here, while the other two sections are
    // upper-cased.
    entry.phoneme = Trim(std::string_view(line).substr(0, eq)).substr(0, 2);
    // With nothing after the "=", eq + 1 equals the line's length, which substr still accepts,
    // giving an empty text. The count 999 is only an upper limit.
    const auto value = ParseDecimal(Trim(std::string_view(line).substr(eq + 1, 999)));
    if (value) {
      entry.milliseconds = *value;
    } else {
      // Only a warning: the phoneme keeps a usable duration.
      ShowProsodyMessage(kBadPhoneme, line);
      entry.milliseconds = 100;
    }
    durations_.push_back(std::move(entry));
  }
  return true;
}

// The table is sorted once, after the last line, and LookupWordClass's binary search depends on
// that order, so lookups presuppose a successful load.
bool ProsodySettings::ReadClasses(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      ShowProsodyMessage(kBadKey, line);
      return false;
    }
    if (classes_.size() == kMaxClasses) {
      ShowProsodyMessage(kTableFull, line);
      return false;
    }
    WordClass entry;
    entry.word = Cp1252Upper(Trim(std::string_view(line).substr(0, eq)));
    // "NGX" becomes "NG". An empty class is accepted too, and the tokeniser then treats the word
    // as one without an entry.
    entry.word_class = Cp1252Upper(Trim(std::string_view(line).substr(eq + 1))).substr(0, 2);
    // A one-character class would shift the text of its "[XY]text" items.
    if (entry.word_class.size() == 1) {
      // With "[S]casa", ClassOf would answer "S]" and AssignIntonation would take "asa" as the
      // text.
      ShowProsodyMessage(kBadKey, line);
      return false;
    }
    classes_.push_back(std::move(entry));
  }
  // std::string compares bytes as unsigned characters.
  std::stable_sort(classes_.begin(), classes_.end(),
                   [](const WordClass& a, const WordClass& b) { return a.word < b.word; });
  return true;
}

// The two settings must be tested before the patterns: "HERTZ=200" also has the form of a pattern,
// with the valid code "200".
bool ProsodySettings::ReadPatterns(const std::vector<std::string>& lines) {
  constexpr std::string_view kHertz = "HERTZ=";
  constexpr std::string_view kTabHertz = "TABHERTZ=";
  for (const std::string& line : lines) {
    // Upper-casing makes the fields comparable with the stored classes; messages still show the
    // line as it was written.
    const std::string entry = Cp1252Upper(line);
    if (entry.starts_with(kHertz)) {
      const auto value = ParseDecimal(Trim(std::string_view(entry).substr(kHertz.size())));
      if (!value) {
        ShowProsodyMessage(kBadValue, line);
        return false;
      }
      hertz_ = *value;
      continue;
    }
    if (entry.starts_with(kTabHertz)) {
      // Each value ends at a comma; the one added makes the last value end.
      const std::string values = entry.substr(kTabHertz.size()) + ",";
      // Values are gathered apart, so a bad line leaves the levels already held untouched.
      std::array<int, 10> levels{};
      size_t count = 0;
      size_t start = 0;
      // Reading stops after ten values, so whatever follows the tenth is not even parsed.
      for (size_t comma = values.find(','); comma != std::string::npos && count < levels.size();
           comma = values.find(',', start)) {
        const auto value =
            ParseDecimal(Trim(std::string_view(values).substr(start, comma - start)));
        if (!value) break;
        levels[count++] = *value;
        start = comma + 1;
      }
      // Covers both a short list and a malformed value: "80,90,x,..." stops with count at 2.
      if (count < levels.size()) {
        ShowProsodyMessage(kBadValue, line);
        return false;
      }
      pitch_levels_ = levels;
      continue;
    }
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) {
      ShowProsodyMessage(kBadKey, line);
      return false;
    }
    Pattern pattern;
    pattern.code = Trim(std::string_view(entry).substr(eq + 1));
    // AssignIntonation indexes the code without a check and relies on this test.
    if (!IsValidCode(pattern.code)) {
      ShowProsodyMessage(kBadKey, line);
      return false;
    }
    if (patterns_.size() == kMaxPatterns) {
      ShowProsodyMessage(kTableFull, line);
      return false;
    }
    // The added bars let each of the three searches below find one, and absent fields come out
    // empty: "AB|CDEF" becomes "AB|CDEF|||" and gives "AB", "CDE" and "".
    const std::string fields = Trim(std::string_view(entry).substr(0, eq)) + "|||";
    std::string* targets[] = {&pattern.prev, &pattern.cur, &pattern.next};
    size_t start = 0;
    for (std::string* target : targets) {
      const size_t bar = fields.find('|', start);
      *target = fields.substr(start, bar - start).substr(0, 3);
      start = bar + 1;
    }
    patterns_.push_back(std::move(pattern));
  }
  return true;
}

std::string ProsodySettings::LookupWordClass(std::string_view word) const {
  const std::string key = Cp1252Upper(word);
  // The search answers the first entry not below key. As the sort is stable, the first of several
  // lines for the same word wins.
  const auto it =
      std::lower_bound(classes_.begin(), classes_.end(), key,
                       [](const WordClass& entry, const std::string& k) { return entry.word < k; });
  // The search may stop at a neighbour: "AB" lands on "ABC" when only that is in the table.
  if (it == classes_.end() || it->word != key) return {};
  return it->word_class;
}

TokenList TokeniseForProsody(std::string_view text, const ProsodySettings& prosody) {
  // This mark gives the first word a previous class "--", so patterns can address the start of the
  // text.
  TokenList tokens = {"[--]"};
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    // Trailing spaces end here; without the test, text[pos] below would read past the end.
    if (pos == text.size()) break;
    std::string word_class;
    std::string token;
    if (text[pos] == '.' && pos + 1 < text.size() && text[pos + 1] == '.') {
      while (pos < text.size() && text[pos] == '.') ++pos;
      word_class = ".-";
      token = '.';
    } else if (!IsWordLetter(text[pos])) {
      // A hyphen thus gets the class "--", the same as the boundary marks.
      word_class = std::string(2, text[pos]);
      token = std::string(1, text[pos]);
      ++pos;
    } else {
      const size_t start = pos;
      while (pos < text.size() && IsWordLetter(text[pos])) ++pos;
      token = std::string(text.substr(start, pos - start));
      word_class = prosody.LookupWordClass(token);
      // Keeps the class two characters wide, as the fixed positions in ClassOf and
      // AssignIntonation require.
      if (word_class.empty()) word_class = "XX";
    }
    tokens.push_back("[" + word_class + "]" + token);
    if (token[0] == '!' || token[0] == '.' || token[0] == '?') tokens.push_back("[--]");
  }
  return tokens;
}

CodedTokenList AssignIntonation(const TokenList& tokens, const ProsodySettings& prosody,
                                bool patterns_on) {
  CodedTokenList coded;
  coded.reserve(tokens.size());
  // The level a "?" takes when it stands in the very first code.
  char last_level = '5';
  const std::span<const std::string> items(tokens);
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string_view prev = i > 0 ? ClassOf(items[i - 1]) : std::string_view();
    const std::string_view cur = ClassOf(items[i]);
    const std::string_view next = i + 1 < items.size() ? ClassOf(items[i + 1]) : std::string_view();
    std::string code = "555";
    if (patterns_on) {
      for (const auto& pattern : prosody.patterns()) {
        if (FieldMatches(pattern.prev, prev) && FieldMatches(pattern.cur, cur) &&
            FieldMatches(pattern.next, next)) {
          code = pattern.code;
          // The first match in file order wins, so a narrow pattern must stand before a general
          // one.
          break;
        }
      }
    }
    // Must come before last_level is updated: after "437", "?11" becomes "711". The third
    // character is a digit by IsValidCode, so "?" itself is never carried on.
    if (code[0] == '?') code[0] = last_level;
    last_level = code[2];
    // The text starts after the four characters of "[XY]"; a bare "[--]" has none and gives "555|"
    // when no pattern matches.
    const std::string_view text =
        items[i].size() > 4 ? std::string_view(items[i]).substr(4) : std::string_view();
    coded.push_back(code + "|" + std::string(text));
  }
  return coded;
}

}  // namespace zb::tts
