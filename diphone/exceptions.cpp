#include "diphone/exceptions.h"

#include <algorithm>
#include <sstream>

#include "diphone/line_reader.h"
#include "platform/system/files.h"

namespace zb::diphone {
namespace {

DiphoneException ParseException(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    // Kept, so that it counts towards the limit, under a key no word can
    // have.
    return {std::string(line) + "|", ""};
  }
  std::string_view value = line.substr(equals + 1);
  value = value.substr(0, value.find('|'));
  return {std::string(line.substr(0, equals)), std::string(value)};
}

}  // namespace

bool DiphoneExceptionTable::Load(const std::filesystem::path& file) {
  entries_.clear();
  // Some hundred kilobytes at most hold the table's 15000 entries; past
  // 16 MiB the file is not an exceptions file.
  constexpr uint64_t kExceptionsFileLimit = uint64_t{16} << 20;
  auto bytes = platform::ReadWholeFile(file, kExceptionsFileLimit);
  if (!bytes) return false;
  std::istringstream in(std::move(*bytes));
  std::string line;
  while (entries_.size() < kMaxDiphoneExceptions && ReadTextLine(in, line)) {
    if (line.size() > kExceptionLineLimit) line.resize(kExceptionLineLimit);
    if (line.empty()) continue;
    entries_.push_back(ParseException(line));
  }
  // Stable, so that of two entries with the same key the first in the file
  // is the one found.
  std::stable_sort(
      entries_.begin(), entries_.end(),
      [](const DiphoneException& a, const DiphoneException& b) { return a.key < b.key; });
  return true;
}

const std::string* DiphoneExceptionTable::Find(std::string_view key) const {
  // std::string compares as unsigned bytes, the plain byte order the table
  // is sorted in.
  const auto it = std::lower_bound(
      entries_.begin(), entries_.end(), key,
      [](const DiphoneException& entry, std::string_view k) { return entry.key < k; });
  if (it == entries_.end() || it->key != key) return nullptr;
  return &it->value;
}

std::string LookupDiphoneException(const DiphoneExceptionTable& table, const std::string& word) {
  std::string s = word;
  std::string suffix;
  while (true) {
    if (const std::string* value = table.Find(s)) return *value + suffix;
    if (s.empty() || (s.back() != 's' && s.back() != 'm')) break;
    suffix.insert(suffix.begin(), s.back());
    s.pop_back();
    if (s.empty()) break;
  }
  return s + suffix;
}

}  // namespace zb::diphone
