/*
 * Turns the word list files into the sets and maps that the reading steps search. Each file is
 * read whole, cut into trimmed lines, and its entries are put into one letter case so that lookups
 * match. A file that cannot be read leaves its list empty, and loading goes on with the others.
 */
#include "reading/lists.h"

#include <cstdint>
#include <optional>

#include "base/text.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "reading/tokens.h"

namespace zb::reading {
namespace {

// The lists hold some kilobytes; a file past 16 MiB is not one (a device, a
// sparse file) and counts as missing.
constexpr uint64_t kListFileLimit = uint64_t{16} << 20;

// The whole file, or nothing when it names no regular file within the limit
// or its read fails.
std::optional<std::string> ReadListText(const std::string& path) {
  const auto file = platform::ResolvePath(path);
  if (!file) return std::nullopt;
  return platform::ReadWholeFile(*file, kListFileLimit);
}

// Blank lines and lines starting with ";" are skipped. A last line without a newline still counts,
// as its end is then the end of the text.
template <typename EachLine>
void ForEachEntry(std::string_view contents, EachLine each) {
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string_view::npos) end = contents.size();
    const std::string line = Trim(contents.substr(start, end - start));
    if (!line.empty() && line.front() != ';') each(line);
    start = end + 1;
  }
}

void ReadListFile(const std::string& path, ListCase list_case, std::set<std::string>& into) {
  if (const auto contents = ReadListText(path)) ReadWordList(*contents, list_case, into);
}

}  // namespace

void ReadWordList(std::string_view contents, ListCase list_case, std::set<std::string>& into) {
  ForEachEntry(contents, [&](const std::string& line) {
    into.insert(list_case == ListCase::kLower ? Lower(line) : Upper(line));
  });
}

// emplace keeps the first entry when an abbreviation is repeated. With words_optional, a line
// without "=" is stored with empty words, which ReadAcronyms takes to mean that the word stays as
// written. A line with "=" but nothing on one side of it is dropped in either mode.
void ReadAbbreviationList(std::string_view contents, std::map<std::string, std::string>& into,
                          bool words_optional) {
  ForEachEntry(contents, [&](const std::string& line) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      if (words_optional) into.emplace(Upper(line), "");
      return;
    }
    const std::string abbreviation = Upper(Trim(line.substr(0, equals)));
    const std::string words = Trim(line.substr(equals + 1));
    if (!abbreviation.empty() && !words.empty()) into.emplace(abbreviation, words);
  });
}

ReadingLists LoadReadingLists(const ReadingListFiles& files) {
  ReadingLists lists;
  ReadListFile(files.feminine, ListCase::kLower, lists.feminine);
  ReadListFile(files.not_feminine, ListCase::kLower, lists.not_feminine);
  if (const auto contents = ReadListText(files.acronyms_as_words)) {
    ReadAbbreviationList(*contents, lists.acronyms_as_words, true);
  }
  ReadListFile(files.acronyms_spelled, ListCase::kUpper, lists.acronyms_spelled);
  if (const auto contents = ReadListText(files.abbreviations)) {
    ReadAbbreviationList(*contents, lists.abbreviations);
  }
  return lists;
}

// Loaded once, on the first call; later changes to the files are not seen until the program starts
// again.
const ReadingLists& ShippedReadingLists() {
  static const ReadingLists lists = LoadReadingLists({});
  return lists;
}

}  // namespace zb::reading
