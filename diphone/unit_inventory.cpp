#include "diphone/unit_inventory.h"

#include <algorithm>

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "sound/wav_header.h"

namespace zb::diphone {

bool UnitInventory::LoadIndex(std::string_view path) {
  records_.clear();
  index_loaded_ = false;
  // A voice has some thousands of 15-byte records; an index past 16 MiB
  // (over a million units) is not one.
  constexpr uint64_t kIndexFileLimit = uint64_t{16} << 20;
  const auto file = platform::ResolvePath(path);
  if (!file) return false;
  const auto bytes = platform::ReadWholeFile(*file, kIndexFileLimit);
  if (!bytes) return false;
  const size_t count = bytes->size() / kIndexRecordSize;
  records_.reserve(count);
  for (size_t at = 0; at + kIndexRecordSize <= bytes->size(); at += kIndexRecordSize) {
    const std::span<const uint8_t> record(reinterpret_cast<const uint8_t*>(bytes->data()) + at,
                                          kIndexRecordSize);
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
