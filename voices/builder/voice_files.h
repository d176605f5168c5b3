// The files of a voice as the synthesizer reads them: 8-bit mono WAV files
// with the canonical 44-byte header, and the unit inventory, an index of
// 15-byte records sorted by name beside a raw data file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zb::voices {

// A WAV file of 8-bit unsigned mono samples at the given rate, 44-byte header.
std::vector<uint8_t> WaveFileBytes(const std::vector<uint8_t>& samples, int rate);
bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);

// What a canonical WAV file holds.
struct WaveInfo {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<uint8_t> samples;
};
// Nothing when the bytes are not a RIFF WAV file with "fmt " then "data".
std::optional<WaveInfo> ParseWaveFile(const std::vector<uint8_t>& bytes);

// One recorded unit; the name is stored upper-cased, at most 8 characters.
struct Unit {
  std::string name;
  std::vector<uint8_t> samples;
};

inline constexpr size_t kIndexRecordSize = 15;
inline constexpr size_t kMaxUnitName = 8;

// The index and data bytes of an inventory: units sorted by name in plain
// byte order, each index record holding the name length, eight name bytes,
// the unit's length (16 bits) and its offset in the data (32 bits), both
// little-endian. Fails (nothing) on a name that is too long, a duplicate
// name or a unit longer than 65535 bytes.
struct InventoryBytes {
  std::vector<uint8_t> index;
  std::vector<uint8_t> data;
};
std::optional<InventoryBytes> MakeInventory(std::vector<Unit> units);

// An index record read back.
struct IndexRecord {
  std::string name;
  uint32_t length = 0;
  uint32_t offset = 0;
};
std::vector<IndexRecord> ParseIndex(const std::vector<uint8_t>& index);

}  // namespace zb::voices
