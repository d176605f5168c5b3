// The voice inventory of the diphone synthesizer: an index file of 15-byte
// records (name length, 8 name bytes, unit length, data offset; sorted by
// name in plain byte order, shorter first) held whole in memory, and the
// data file of raw 8-bit samples, kept open, from which each unit is one
// positioned read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/files.h"

namespace zb::diphone {

inline constexpr size_t kIndexRecordSize = 15;
inline constexpr size_t kMaxUnitName = 8;

struct UnitRecord {
  std::string name;  // upper case, at most 8 characters
  uint16_t length = 0;
  uint32_t offset = 0;
};

class UnitInventory {
 public:
  // Reads the whole index file (a Windows-style path); record count = file
  // size div 15. False when it cannot be read; the index is then empty.
  bool LoadIndex(std::string_view path);
  // Opens the data file for reading. False when it cannot be opened.
  bool OpenData(std::string_view path);
  // Frees the index and closes the data file.
  void Release();

  bool HasIndex() const { return index_loaded_; }
  size_t size() const { return records_.size(); }
  // The records in the index file's order.
  std::span<const UnitRecord> records() const { return records_; }

  // Bisection over the index for an upper-case name; nothing when absent
  // (or when the index is not in the file order, as a misordered index
  // simply loses units).
  const UnitRecord* Find(std::string_view name) const;

  // Reads up to into.size() bytes of the data file from the unit's offset:
  // fewer when the file ends first, none without a data file.
  size_t Read(const UnitRecord& unit, std::span<uint8_t> into);

 private:
  std::vector<UnitRecord> records_;
  bool index_loaded_ = false;
  std::optional<platform::InputFile> data_;
};

}  // namespace zb::diphone
