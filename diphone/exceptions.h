// The translator's whole-word replacements read from the exceptions file,
// sorted by key and searched by bisection.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zb::diphone {

inline constexpr size_t kMaxDiphoneExceptions = 15000;
// Characters read of each exceptions-file line; the rest of the line is
// skipped.
inline constexpr size_t kExceptionLineLimit = 255;

struct DiphoneException {
  std::string key;
  std::string value;
};

class DiphoneExceptionTable {
 public:
  // Empties the table and reads the file. False when the file cannot be
  // opened (the table stays empty).
  bool Load(const std::filesystem::path& file);

  void Clear() { entries_.clear(); }

  // The value stored for key (exact, case-sensitive byte match), or nullptr.
  const std::string* Find(std::string_view key) const;

  size_t size() const { return entries_.size(); }
  const std::vector<DiphoneException>& entries() const { return entries_; }

 private:
  std::vector<DiphoneException> entries_;  // sorted by key
};

// Replaces word by its exception value, trying it whole and then with final
// s and m letters taken off one by one (added back after the value).
std::string LookupDiphoneException(const DiphoneExceptionTable& table, const std::string& word);

}  // namespace zb::diphone
