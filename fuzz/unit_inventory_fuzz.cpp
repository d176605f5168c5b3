// The diphone inventory's index on any bytes: the index read on its own
// (every record looked up by its name, the first ones read from the data
// file), then the synthesizer started with it and speaking a fixed text,
// through the record device on the virtual clock. The data file is the
// shipped voice's, so that offsets into it read real samples.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "console_link/testing/fake_console.h"
#include "diphone/synthesizer.h"
#include "diphone/translate.h"
#include "diphone/unit_inventory.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/recording.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "sound/wav_player.h"
#include "speech/waits.h"

namespace {

namespace fs = std::filesystem;

const fs::path& VoiceFolder() {
  static const fs::path folder = zb::fuzz::ScratchFolder() / "difones";
  return folder;
}

// The units of a text with most of the voice's sounds, letters and pauses.
const std::string& Units() {
  static const std::string units = zb::diphone::TranslateToUnits(
      "ASSIM FALOU O VOZAVIV. Voc\xEA n\xE3o deve se preocupar, vai suportar todas as provas; "
      "quem sonha com lh, nh, rr e xis? Chega j\xE1: p\xE3"
      "es, m\xE3"
      "e, tr\xEAs, 1997!");
  return units;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const fs::path shipped = zb::fuzz::ShippedData() / "qelmar" / "som";
  const fs::path windows = zb::fuzz::ScratchFolder() / "windows";
  fs::create_directories(VoiceFolder());
  fs::create_directories(windows);
  for (const char* name : {"regras.rgr", "portug.exc"}) {
    fs::copy_file(shipped / "difones" / name, VoiceFolder() / name);
  }
  fs::create_symlink(shipped / "difones" / "DIFONES2.DIF", VoiceFolder() / "FUZZ.DIF");
  std::ofstream(windows / "ZELBAR.INI", std::ios::binary)
      << "[TRADUTOR]\r\ndirLetras=" << zb::fuzz::WindowsPath(shipped / "letras")
      << "\r\nDIRDIFONES=" << zb::fuzz::WindowsPath(VoiceFolder()) << "\r\n";
  setenv("ZELBAR_WINDIR", windows.c_str(), 1);
  zb::platform::UseVirtualClock();
  zb::testing::FakeConsoleReset();
  zb::WavPlayerInitialise();
  zb::SpeechWaitsInitialise();
  zb::diphone::DiphoneSynthInitialise();
  zb::diphone::SetDiphoneVoiceName("FUZZ");
  // The text is translated with the rules the synthesizer loads.
  zb::fuzz::WriteScratch("difones/FUZZ.IND", "");
  if (zb::diphone::DiphoneSynthStart() != zb::diphone::kDiphoneReady || Units().empty()) {
    std::fprintf(stderr, "unit_inventory_fuzz: the shipped voice is not in %s\n", shipped.c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path index = zb::fuzz::WriteScratch("difones/FUZZ.IND", zb::fuzz::AsText(data, size));

  zb::diphone::UnitInventory inventory;
  if (!inventory.LoadIndex(zb::fuzz::WindowsPath(index)) ||
      !inventory.OpenData(zb::fuzz::WindowsPath(VoiceFolder() / "FUZZ.DIF"))) {
    std::abort();
  }
  if (inventory.size() != size / zb::diphone::kIndexRecordSize) std::abort();
  // Every record's own name finds a record of that name, or none when the
  // index is out of order. Reading a unit is one positioned read of its
  // length at most; only the first records are read, as each may ask for
  // 64 KiB.
  std::vector<uint8_t> samples;
  size_t read = 0;
  for (const zb::diphone::UnitRecord& record : inventory.records()) {
    if (record.name.size() > zb::diphone::kMaxUnitName) std::abort();
    const zb::diphone::UnitRecord* found = inventory.Find(record.name);
    if (found != nullptr && found->name != record.name) std::abort();
    if (read++ < 8) {
      samples.assign(record.length, 0);
      if (inventory.Read(record, samples) > record.length) std::abort();
    }
  }

  // The synthesizer with this index, speaking into a new recording.
  zb::fuzz::StartNewRecording();
  zb::diphone::DiphoneSynthFinish();
  if (zb::diphone::DiphoneSynthStart() != zb::diphone::kDiphoneReady) std::abort();
  zb::diphone::SpeakUnits(Units());
  zb::fuzz::ExpectPlayedOut();
  return 0;
}
