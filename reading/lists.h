// The shipped, editable lists the readers consult: nouns that make a number
// before them feminine, words the feminine rule would take wrongly, capital
// words read as words or spelled, and the abbreviations. A list that is
// missing or cannot be read is empty: the built-in rules alone decide.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace zb::reading {

struct ReadingLists {
  // Lower case, singular as written in the lists.
  std::set<std::string> feminine;
  std::set<std::string> not_feminine;
  // Upper case -> how it is read: empty for "as written" (ONU), or the words
  // that say it ("GMAIL = gê mêiu").
  std::map<std::string, std::string> acronyms_as_words;
  std::set<std::string> acronyms_spelled;
  // Upper case, without the point -> the words said instead.
  std::map<std::string, std::string> abbreviations;
};

// One entry per line, Windows-1252; blanks at both ends are dropped, empty
// lines and lines starting with ";" skipped. A list of words to fill in the
// given case.
enum class ListCase { kLower, kUpper };
void ReadWordList(std::string_view contents, ListCase list_case, std::set<std::string>& into);
// Lines "ABREV = words", as the engine's abbreviation file writes them; the
// first entry of an abbreviation wins. With words_optional, a line without
// "=" is an entry with no words.
void ReadAbbreviationList(std::string_view contents, std::map<std::string, std::string>& into,
                          bool words_optional = false);

// Where the shipped lists are found (Windows-style paths on the data root).
struct ReadingListFiles {
  std::string feminine = "c:\\qelmar\\leitura\\femininos.txt";
  std::string not_feminine = "c:\\qelmar\\leitura\\masculinos.txt";
  std::string acronyms_as_words = "c:\\qelmar\\leitura\\siglas_palavras.txt";
  std::string acronyms_spelled = "c:\\qelmar\\leitura\\siglas_soletradas.txt";
  // The engine's own abbreviations: one list for every voice.
  std::string abbreviations = "c:\\qelmar\\zuvratts\\portug.abr";
};

ReadingLists LoadReadingLists(const ReadingListFiles& files);

// The shipped lists, loaded on first use and kept for the run.
const ReadingLists& ShippedReadingLists();

}  // namespace zb::reading
