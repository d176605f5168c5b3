#include "voices/builder/voice_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace zb::voices {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

uint32_t Get16(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8);
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return Get16(b, at) | (Get16(b, at + 2) << 16);
}

bool TagIs(const std::vector<uint8_t>& b, size_t at, const char* tag) {
  for (size_t i = 0; i < 4; ++i) {
    if (std::tolower(b[at + i]) != tag[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> WaveFileBytes(const std::vector<uint8_t>& samples, int rate) {
  std::vector<uint8_t> out;
  out.reserve(44 + samples.size());
  const auto size = static_cast<uint32_t>(samples.size());
  PutTag(out, "RIFF");
  Put32(out, 36 + size);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate));  // bytes per second
  Put16(out, 1);                            // block align
  Put16(out, 8);
  PutTag(out, "data");
  Put32(out, size);
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::optional<WaveInfo> ParseWaveFile(const std::vector<uint8_t>& b) {
  if (b.size() < 44 || !TagIs(b, 0, "riff") || !TagIs(b, 8, "wave") || !TagIs(b, 12, "fmt ")) {
    return std::nullopt;
  }
  const uint32_t format_size = Get32(b, 16);
  if (format_size < 16 || 20 + static_cast<size_t>(format_size) > b.size()) return std::nullopt;
  WaveInfo info;
  info.channels = static_cast<int>(Get16(b, 22));
  info.rate = static_cast<int>(Get32(b, 24));
  info.bits = static_cast<int>(Get16(b, 34));
  size_t at = 20 + format_size;
  while (at + 8 <= b.size()) {
    const uint32_t size = Get32(b, at + 4);
    if (TagIs(b, at, "data")) {
      if (at + 8 + size > b.size()) return std::nullopt;
      info.samples.assign(b.begin() + static_cast<long>(at + 8),
                          b.begin() + static_cast<long>(at + 8 + size));
      return info;
    }
    at += 8 + size;
  }
  return std::nullopt;
}

std::optional<InventoryBytes> MakeInventory(std::vector<Unit> units) {
  std::sort(units.begin(), units.end(),
            [](const Unit& a, const Unit& b) { return a.name < b.name; });
  InventoryBytes out;
  for (size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (u.name.empty() || u.name.size() > kMaxUnitName || u.samples.size() > 0xFFFF)
      return std::nullopt;
    if (i > 0 && units[i - 1].name == u.name) return std::nullopt;
    out.index.push_back(static_cast<uint8_t>(u.name.size()));
    for (size_t k = 0; k < kMaxUnitName; ++k) {
      out.index.push_back(k < u.name.size() ? static_cast<uint8_t>(u.name[k]) : 0);
    }
    Put16(out.index, static_cast<uint32_t>(u.samples.size()));
    Put32(out.index, static_cast<uint32_t>(out.data.size()));
    out.data.insert(out.data.end(), u.samples.begin(), u.samples.end());
  }
  return out;
}

std::vector<IndexRecord> ParseIndex(const std::vector<uint8_t>& index) {
  std::vector<IndexRecord> records;
  for (size_t at = 0; at + kIndexRecordSize <= index.size(); at += kIndexRecordSize) {
    IndexRecord r;
    const size_t n = std::min<size_t>(index[at], kMaxUnitName);
    r.name.assign(index.begin() + static_cast<long>(at + 1),
                  index.begin() + static_cast<long>(at + 1 + n));
    r.length = Get16(index, at + 9);
    r.offset = Get32(index, at + 11);
    records.push_back(std::move(r));
  }
  return records;
}

}  // namespace zb::voices
