/*
 * Holds the unit index in memory and fetches sample bytes from an open data file on request.
 * LoadIndex and OpenData can run in either order: Find depends on the first, Read on the second. A
 * caller passes the record it found to Read, which seeks before reading, so reads do not depend on
 * one another's order.
 */
#include "diphone/unit_inventory.h"

#include <algorithm>

#include "sound/wav_header.h"

namespace zb::diphone {

bool UnitInventory::LoadIndex(std::string_view path) {
  records_.clear();
  index_loaded_ = false;
  auto file = platform::InputFile::Open(path);
  if (!file) return false;
  // Whole division drops a trailing partial record: 74 bytes give 4 records, and fewer than 15
  // give an empty index that still counts as loaded.
  const uint64_t count = file->Size() / kIndexRecordSize;
  std::vector<uint8_t> bytes(static_cast<size_t>(count * kIndexRecordSize));
  // A short read leaves the index empty and unloaded, as both were reset at the top.
  if (file->Read(bytes) != bytes.size()) return false;
  records_.reserve(static_cast<size_t>(count));
  for (size_t at = 0; at < bytes.size(); at += kIndexRecordSize) {
    const std::span<const uint8_t> record(bytes.data() + at, kIndexRecordSize);
    // A length byte above 8 cannot name more than the 8 stored characters.
    const size_t n = std::min<size_t>(record[0], kMaxUnitName);
    UnitRecord unit;
    unit.name.assign(reinterpret_cast<const char*>(record.data() + 1), n);
    unit.length = ReadLe16(record, 9);
    unit.offset = ReadLe32(record, 11);
    records_.push_back(std::move(unit));
  }
  index_loaded_ = true;
  return true;
}

bool UnitInventory::OpenData(std::string_view path) {
  data_ = platform::InputFile::Open(path);
  return data_.has_value();
}

void UnitInventory::Release() {
  records_.clear();
  records_.shrink_to_fit();
  index_loaded_ = false;
  data_.reset();
}

const UnitRecord* UnitInventory::Find(std::string_view name) const {
  // std::string_view compares bytes as unsigned, shorter first when one
  // name begins the other: the index file's order.
  size_t low = 0;
  size_t high = records_.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    const int order = std::string_view(records_[mid].name).compare(name);
    if (order == 0) return &records_[mid];
    if (order < 0) {
      low = mid + 1;
    } else {
      // high is exclusive, so mid drops out and the range shrinks.
      high = mid;
    }
  }
  return nullptr;
}

size_t UnitInventory::Read(const UnitRecord& unit, std::span<uint8_t> into) {
  if (!data_ || into.empty() || !data_->SeekTo(unit.offset)) return 0;
  return data_->Read(into);
}

}  // namespace zb::diphone
