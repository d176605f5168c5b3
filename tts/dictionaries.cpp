#include "tts/dictionaries.h"

#include <algorithm>
#include <sstream>

#include "base/text.h"
#include "platform/system/files.h"
#include "tts/letters.h"

namespace zb::tts {
namespace {

// The dictionaries hold some hundred kilobytes; a file past 32 MiB is not
// one (a device, a sparse file) and counts as missing.
constexpr uint64_t kDictionaryFileLimit = uint64_t{32} << 20;

// A data file's text to read lines from; false when it is not a regular
// file within the limit or its read fails.
bool OpenForReading(const std::filesystem::path& file, std::istringstream& in) {
  auto bytes = platform::ReadWholeFile(file, kDictionaryFileLimit);
  if (!bytes) return false;
  in.str(std::move(*bytes));
  return true;
}

// One line without its end (LF or CR LF).
bool ReadLine(std::istringstream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

bool ExceptionDictionary::LoadExceptions(const std::filesystem::path& file) {
  entries_.clear();
  std::istringstream in;
  if (!OpenForReading(file, in)) return false;
  std::string line;
  while (entries_.size() < kMaxEntries && ReadLine(in, line)) {
    if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
    line = Cp1252Upper(line);
    if (line.empty()) continue;
    // Nothing is trimmed: blanks around "=" belong to the head or the
    // replacement. A line without "=" gets a head ending in "|", which no
    // word can match.
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      entries_.push_back({line + "|", ""});
      continue;
    }
    const size_t bar = line.find('|', equals + 1);
    entries_.push_back(
        {line.substr(0, equals),
         line.substr(equals + 1, bar == std::string::npos ? std::string::npos : bar - equals - 1)});
  }
  if (in.bad()) {
    entries_.clear();
    return false;
  }
  // std::string orders by unsigned byte values, a prefix before the longer
  // text. The sort is stable, so of two equal heads the first in the file
  // is found.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.head < b.head; });
  return true;
}

void ExceptionDictionary::LookupException(std::string& word) const {
  std::string stem = word;
  std::string suffix;
  while (!stem.empty()) {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), stem,
        [](const Entry& entry, const std::string& key) { return entry.head < key; });
    if (it != entries_.end() && it->head == stem) {
      word = it->replacement + suffix;
      return;
    }
    // Plurals and verb endings: peel a final S or M and try again.
    const char last = stem.back();
    if (last != 'S' && last != 'M') break;
    suffix.insert(suffix.begin(), last);
    stem.pop_back();
  }
  // Not found: the word stays as it came in.
}

bool AbbreviationDictionary::LoadAbbreviations(const std::filesystem::path& file) {
  entries_.clear();
  std::istringstream in;
  if (!OpenForReading(file, in)) return false;
  std::string raw;
  // Entries beyond the limit are ignored; since the first equal entry wins,
  // they could only have repeated earlier ones or added rare words.
  while (entries_.size() < kMaxEntries && ReadLine(in, raw)) {
    const std::string line = Trim(raw);
    if (line.empty() || line.front() == ';') continue;
    const size_t equals = line.find('=');
    Entry entry;
    std::string expansion = line;
    if (equals != std::string::npos) {
      entry.abbreviation = Cp1252Upper(Trim(line.substr(0, equals)));
      expansion = Trim(line.substr(equals + 1));
    }
    if (expansion.size() > kMaxExpansionLength) {
      expansion = TrimRight(expansion.substr(0, kMaxExpansionLength));
    }
    entry.expansion = std::move(expansion);
    entries_.push_back(std::move(entry));
  }
  if (in.bad()) {
    entries_.clear();
    return false;
  }
  return true;
}

std::string AbbreviationDictionary::LookupAbbreviation(std::string_view word) const {
  const std::string key = Cp1252Upper(word);
  for (const Entry& entry : entries_) {
    // An entry from a line without "=" has no abbreviation and never matches.
    if (!entry.abbreviation.empty() && entry.abbreviation == key) return entry.expansion;
  }
  return "";
}

}  // namespace zb::tts
