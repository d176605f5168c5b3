/*
 * Turns samples and units into the bytes of the voice's files and reads them back. MakeInventory
 * lays out an index and a data block that belong together, since the index holds offsets into the
 * data; ParseIndex takes the same record layout apart. Numbers are stored low byte first, and
 * malformed input gives nullopt instead of a partial result where the function returns an
 * optional.
 */
#include "voices/builder/voice_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "sound/wav_header.h"

namespace zb::voices {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Low half first: 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> WaveFileBytes(const std::vector<uint8_t>& samples, int rate) {
  std::vector<uint8_t> out(kWaveHeaderSize);
  MakeWaveHeader(out, static_cast<uint32_t>(samples.size()), static_cast<uint32_t>(rate), 8, 1);
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

// An empty file gives an empty vector, not nullopt.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::optional<WaveInfo> ParseWaveFile(const std::vector<uint8_t>& b) {
  const auto wave = ParseWaveImage(b);
  // The image reader neither asks for "WAVE" nor refuses a cut data chunk; a
  // voice file must have both whole.
  if (!wave || !ChunkIdIs(b, 8, "WAVE")) return std::nullopt;
  // The samples are a view into b, so the pointer difference is their offset. The four bytes
  // before them hold the size the data chunk claims; if it says 5000 and 4000 bytes are there, the
  // file is refused.
  const auto body = static_cast<size_t>(wave->samples.data() - b.data());
  if (ReadLe32(b, body - 4) != wave->samples.size()) return std::nullopt;
  WaveInfo info;
  info.channels = wave->channels;
  info.rate = static_cast<int>(wave->rate);
  info.bits = wave->bits;
  info.samples.assign(wave->samples.begin(), wave->samples.end());
  return info;
}

std::optional<InventoryBytes> MakeInventory(std::vector<Unit> units) {
  std::sort(units.begin(), units.end(),
            [](const Unit& a, const Unit& b) { return a.name < b.name; });
  InventoryBytes out;
  for (size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    // The length field has 16 bits, so a unit can hold 65535 samples at most.
    if (u.name.empty() || u.name.size() > kMaxUnitName || u.samples.size() > 0xFFFF)
      return std::nullopt;
    // Sorting has put equal names side by side, so looking at the neighbour is enough.
    if (i > 0 && units[i - 1].name == u.name) return std::nullopt;
    out.index.push_back(static_cast<uint8_t>(u.name.size()));
    for (size_t k = 0; k < kMaxUnitName; ++k) {
      out.index.push_back(k < u.name.size() ? static_cast<uint8_t>(u.name[k]) : 0);
    }
    Put16(out.index, static_cast<uint32_t>(u.samples.size()));
    // Must be written before the samples are appended: after a first unit of 1000 samples, the
    // second gets offset 1000.
    Put32(out.index, static_cast<uint32_t>(out.data.size()));
    out.data.insert(out.data.end(), u.samples.begin(), u.samples.end());
  }
  return out;
}

std::vector<IndexRecord> ParseIndex(const std::vector<uint8_t>& index) {
  std::vector<IndexRecord> records;
  for (size_t at = 0; at + kIndexRecordSize <= index.size(); at += kIndexRecordSize) {
    IndexRecord r;
    // Clamped so that a larger length byte cannot pull the number fields into the name.
    const size_t n = std::min<size_t>(index[at], kMaxUnitName);
    r.name.assign(index.begin() + static_cast<long>(at + 1),
                  index.begin() + static_cast<long>(at + 1 + n));
    r.length = ReadLe16(index, at + 9);
    r.offset = ReadLe32(index, at + 11);
    records.push_back(std::move(r));
  }
  return records;
}

}  // namespace zb::voices
