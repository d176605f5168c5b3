// A small valid voice database for the synthesizer's fuzz targets: every
// diphone of the given phonemes is the same stretch of a sine wave at the
// voice's period, with its marks a period apart. And how the targets speak
// with a database they loaded.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "phosynth/database.h"
#include "phosynth/phosynth.h"

namespace zb::fuzz {

inline phosynth::VoiceDatabase SineDatabase(std::string info, std::vector<std::string> phonemes,
                                            uint32_t unit_size, double amplitude) {
  phosynth::VoiceDatabase db;
  db.info = std::move(info);
  db.sampleRate = 16000;
  db.period = 80;
  db.phonemes = std::move(phonemes);
  const auto count = static_cast<uint16_t>(db.phonemes.size());
  for (uint16_t l = 0; l < count; ++l) {
    for (uint16_t r = 0; r < count; ++r) {
      phosynth::Diphone d;
      d.left = l;
      d.right = r;
      d.offset = static_cast<uint32_t>(db.samples.size());
      d.size = unit_size;
      d.start = unit_size / 4;
      d.fixedFrom = unit_size * 3 / 8;
      d.boundary = unit_size / 2;
      d.end = unit_size * 3 / 4;
      d.firstMark = static_cast<uint32_t>(db.marks.size());
      for (float m = 40; m < static_cast<float>(unit_size); m += 80) db.marks.push_back(m);
      d.markCount = static_cast<uint32_t>(db.marks.size()) - d.firstMark;
      for (uint32_t i = 0; i < unit_size; ++i) {
        db.samples.push_back(static_cast<int16_t>(amplitude * std::sin(i * 2 * M_PI / 80)));
      }
      db.diphones.push_back(d);
    }
  }
  return db;
}

// Speaks phoneme lines with their errors ignored and reads the sound back,
// a bounded amount (1 Mi samples) so that no input runs long.
inline void SpeakAndDrain(const std::string& lines) {
  setNoError_MBR(1);
  write_MBR(lines.c_str());
  flush_MBR();
  short buffer[4096];
  for (int total = 0; total < 1 << 20;) {
    const int n = read_MBR(buffer, 4096);
    if (n <= 0) break;
    total += n;
  }
}

}  // namespace zb::fuzz
