/*
 * Streams sound to disk under a temporary name and lets it take its real name only when whole. The
 * constructor writes a header with zero sizes, Append adds blocks behind it and counts their
 * bytes, and Commit goes back to patch the header, then closes and renames. A failure clears ok_,
 * after which Append does nothing and Commit ends in Discard.
 */
#include "tools/wav_file_writer.h"

#include <limits>
#include <vector>

#include "sound/wav_header.h"

namespace zb::tools {
namespace {

// The RIFF size counts the header's 36 bytes after its own field.
constexpr uint64_t kMostData = std::numeric_limits<uint32_t>::max() - 36;

void WriteHeader(std::ofstream& out, uint32_t data_size, uint32_t rate, uint16_t bits,
                 uint16_t channels) {
  std::vector<uint8_t> header(kWaveHeaderSize);
  MakeWaveHeader(header, data_size, rate, bits, channels);
  out.write(reinterpret_cast<const char*>(header.data()),
            static_cast<std::streamsize>(header.size()));
}

}  // namespace

std::filesystem::path StreamedWavFile::TemporaryName(const std::filesystem::path& file) {
  auto temporary = file;
  temporary += ".part";
  return temporary;
}

// out_ opens temporary_, which is built from file_, so these members must stay declared in that
// order.
StreamedWavFile::StreamedWavFile(std::filesystem::path file, uint32_t rate, uint16_t bits,
                                 uint16_t channels)
    : file_(std::move(file)),
      temporary_(TemporaryName(file_)),
      out_(temporary_, std::ios::binary | std::ios::trunc),
      rate_(rate),
      bits_(bits),
      channels_(channels) {
  // Empty sizes until the sound is complete.
  WriteHeader(out_, 0, rate_, bits_, channels_);
  ok_ = static_cast<bool>(out_);
}

StreamedWavFile::~StreamedWavFile() {
  if (!done_) Discard();
}

void StreamedWavFile::Append(std::span<const uint8_t> samples) {
  if (!ok_) return;
  // The limit is 4294967295 - 36 = 4294967259 bytes; a block that would pass it is refused whole.
  if (data_size_ + samples.size() > kMostData) {
    ok_ = false;  // the sizes would not fit the header
    return;
  }
  out_.write(reinterpret_cast<const char*>(samples.data()),
             static_cast<std::streamsize>(samples.size()));
  data_size_ += samples.size();
  ok_ = static_cast<bool>(out_);
}

bool StreamedWavFile::Commit() {
  if (done_) return false;
  if (ok_) {
    out_.seekp(0);
    WriteHeader(out_, static_cast<uint32_t>(data_size_), rate_, bits_, channels_);
    // Closing flushes what is still buffered, so a late write error shows before the rename.
    out_.close();
    ok_ = !out_.fail();
  }
  std::error_code ec;
  if (ok_) std::filesystem::rename(temporary_, file_, ec);
  if (!ok_ || ec) {
    Discard();
    return false;
  }
  done_ = true;
  return true;
}

void StreamedWavFile::Discard() {
  done_ = true;
  ok_ = false;
  if (out_.is_open()) out_.close();
  // The destructor comes through here too, so a failed removal must not throw.
  std::error_code ec;
  std::filesystem::remove(temporary_, ec);
}

}  // namespace zb::tools
