#include "sound/wav_player.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "base/text_stream.h"
#include "console_link/console_link.h"
#include "platform/audio/wave_out.h"
#include "platform/system/files.h"
#include "platform/system/messages.h"
#include "sound/wav_format.h"
#include "sound/wav_header.h"

namespace zb {
namespace {

namespace pf = platform;

constexpr size_t kMinimumBlock = 256;

struct Player {
  bool initialised = false;
  pf::WaveOutHandle device = 0;  // 0: no device open
  pf::WaveFormat format{0, 0, 0};
  std::array<std::vector<uint8_t>, kWaveBufferCount> buffers;
  std::array<pf::WaveHeader, kWaveBufferCount> headers;
  int last_buffer = 0;  // 0..4; buffers are used in the cycle 1, 2, 3, 4, 1, ...
  int queued = 0;
  std::vector<uint8_t> read_buffer;
  std::vector<uint8_t> convert_buffer;  // a file's piece in the device's format
  bool key_stops_playback = true;
  bool rapidinho = false;
  bool cortafala = false;
};

Player& State() {
  static Player player;
  if (!player.initialised) {
    player.initialised = true;
    for (auto& buffer : player.buffers) buffer.assign(kWaveBufferSize, 0);
    player.read_buffer.assign(kWaveBufferSize, 0);
    player.convert_buffer.assign(kWaveBufferSize, 0);
  }
  return player;
}

bool KeyStops() {
  return State().key_stops_playback && Console().KeyWaiting();
}

bool EightBitMono(const pf::WaveFormat& f) {
  return f.bits == 8 && f.channels == 1;
}

const char* UnprepareMessage(int code) {
  switch (code) {
    case pf::kMmInvalidHandle:
      return "Specified device handle is invalid.";
    case pf::kMmNoDriver:
      return "No device driver is present.";
    case pf::kMmNoMem:
      return "Unable to allocate or lock memory.";
    case pf::kWaveStillPlaying:
      return "The data block pointed to by the pwh parameter is still in queue";
    default:
      return "";
  }
}

// Opens the device for a format, first letting sound of another format end.
int OpenWaveFormat(uint32_t rate, uint16_t bits, uint16_t channels) {
  Player& p = State();
  const pf::WaveFormat format{rate, bits, channels};
  if (!(format == p.format)) {
    while (WavePlaying()) WaitForWindowMessage();
  }
  p.format = format;
  if (p.device != 0) return pf::kMmNoError;
  Console().SetBlockDoneHandler([](uint64_t, int64_t block) { WaveBlockDone(block); });
  int result = pf::kMmNoError;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    pf::WaveOutHandle handle = 0;
    result = pf::WaveOutOpen(handle, format, Console().Window());
    if (result == pf::kMmNoError) p.device = handle;
    if (result != pf::kMmAllocated || attempt == 100) break;
    Console().Delay(100);
  }
  return result;
}

// Waits for a free buffer: answers its number, or 0 after about 2 seconds.
int TakeBuffer() {
  Player& p = State();
  for (int i = 0; i < 40 && p.queued >= kWaveBufferCount; ++i) {
    Console().PumpAllMessages();
    if (p.queued < kWaveBufferCount) break;
    Console().Delay(50);
  }
  if (p.queued >= kWaveBufferCount) return 0;
  p.last_buffer = p.last_buffer % kWaveBufferCount + 1;
  return p.last_buffer;
}

// Hands buffer k, holding n bytes of samples, to the device.
bool SubmitBuffer(int k, size_t n) {
  Player& p = State();
  std::vector<uint8_t>& buffer = p.buffers[k - 1];
  const bool eight_bit = p.format.bits == 8;
  if (n < kMinimumBlock) {
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(n), buffer.begin() + kMinimumBlock,
              eight_bit ? 128 : 0);
  }
  if (EightBitMono(p.format) && n != kWaveBufferSize && n > 0) buffer[n - 1] = 128;
  pf::WaveHeader& header = p.headers[k - 1];
  header = pf::WaveHeader{};
  header.data = std::span<const uint8_t>(buffer.data(), std::max(n, kMinimumBlock));
  header.user = static_cast<uint64_t>(k);
  if (pf::WaveOutPrepareHeader(p.device, header) != pf::kMmNoError) return false;
  ++p.queued;
  if (pf::WaveOutWrite(p.device, header) != pf::kMmNoError) {
    // Not queued after all: its report would never come.
    --p.queued;
    pf::WaveOutUnprepareHeader(p.device, header);
    return false;
  }
  return true;
}

}  // namespace

void WavPlayerInitialise() {
  Player& p = State();
  p.key_stops_playback = true;
  p.rapidinho = false;
  p.cortafala = false;
}

void SetRapidinho(bool on) {
  State().rapidinho = on;
}
bool Rapidinho() {
  return State().rapidinho;
}
void SetCortafala(bool on) {
  State().cortafala = on;
}
bool Cortafala() {
  return State().cortafala;
}
bool KeyStopsPlayback() {
  return State().key_stops_playback;
}
int QueuedWaveBlocks() {
  return State().queued;
}

void WaitForWindowMessage() {
  if (pf::WaitMessage()) return;
  std::fprintf(stderr, "zelbar: nothing more can happen; ending\n");
  Console().Abort();
}

bool QueueWaveBlock(std::span<const uint8_t> data) {
  const int k = TakeBuffer();
  if (k == 0) return false;
  const size_t n = std::min(data.size(), kWaveBufferSize);
  std::copy_n(data.begin(), n, State().buffers[k - 1].begin());
  return SubmitBuffer(k, n);
}

void WaveBlockDone(int64_t block) {
  Player& p = State();
  if (block < 1 || block > kWaveBufferCount) return;
  const int code = pf::WaveOutUnprepareHeader(p.device, p.headers[block - 1]);
  if (code != pf::kMmNoError) {
    StandardOutput().Write(UnprepareMessage(code));
    StandardInput().ReadLine();
  }
  if (p.queued > 0) --p.queued;
}

bool WavePlaying() {
  Console().PumpAllMessages();
  Player& p = State();
  if (KeyStops() || p.queued == 0) StopWave();
  return p.queued > 0;
}

void StopWave() {
  Player& p = State();
  if (p.device == 0) return;
  if (p.queued > 0) pf::WaveOutReset(p.device);
  // The reports of the reset blocks reach WaveBlockDone while the device
  // is still known.
  Console().PumpAllMessages();
  pf::WaveOutClose(p.device);
  Console().PumpAllMessages();
  p.device = 0;
  // Nothing can be queued on a closed device, whatever was reported.
  p.queued = 0;
}

int PlayPcm(std::span<const uint8_t> samples, uint32_t rate, uint16_t bits, uint16_t channels) {
  Player& p = State();
  if (p.rapidinho) rate = rate * 3 / 2;
  const bool shorten = p.cortafala && channels == 1;
  const uint16_t device_bits = (shorten && bits == 16) ? 8 : bits;
  if (const int r = OpenWaveFormat(rate, device_bits, channels); r != pf::kMmNoError) return r;
  // Blocks of whole frames: the device drops a half frame at a block's end,
  // and the channels of every block after it would change places.
  const size_t frame = std::max<size_t>(1, size_t{bits / 8u} * channels);
  const size_t whole_frames = kWaveBufferSize - kWaveBufferSize % frame;
  while (!samples.empty()) {
    // Waits for a free buffer, a key stopping it all. Fullness is read
    // before the key check, which pumps and may free a buffer.
    for (;;) {
      const bool full = p.queued >= kWaveBufferCount;
      if (KeyStops()) {
        StopWave();
        return 0;
      }
      if (!full) break;
      Console().Delay(10);
    }
    const size_t piece = std::min(samples.size(), whole_frames);
    if (shorten) {
      // Shortened in the device's buffer, so the caller's samples stay as
      // they are.
      if (const int k = TakeBuffer(); k != 0) {
        std::vector<uint8_t>& buffer = p.buffers[k - 1];
        std::copy_n(samples.begin(), piece, buffer.begin());
        const size_t n = CompressSpeech(std::span(buffer.data(), piece), bits, rate);
        SubmitBuffer(k, n);
      }
    } else {
      QueueWaveBlock(samples.first(piece));
    }
    samples = samples.subspan(piece);
  }
  return 0;
}

void PlayWaveImage(std::span<const uint8_t> image) {
  const auto wave = ParseWaveImage(image);
  if (!wave) return;
  PlayPcm(wave->samples, wave->rate, wave->bits, wave->channels);
}

namespace {

// A file walked to its samples: their format, and how many bytes of them
// the data chunk says (nothing: a streaming writer left the size open, so
// the samples run to the end of the file).
struct WaveSamples {
  WaveFileFormat format;
  std::optional<uint32_t> size;
};

// The size a streaming writer leaves in place of one it never knew.
constexpr uint32_t kStreamedSize = 0xFFFFFFFF;

// Walks a WAV file from its start to the first byte of its samples; the read
// buffer takes the format chunk. Nothing when the file is not a WAV file or
// ends first.
std::optional<WaveSamples> FindSamples(pf::InputFile& file, std::span<uint8_t> buffer) {
  uint8_t head[12];
  if (file.Read(head) != 12 || !ChunkIdIs(head, 0, "RIFF")) return std::nullopt;
  uint8_t chunk[8];
  if (file.Read(chunk) != 8 || !ChunkIdIs(chunk, 0, "fmt ")) return std::nullopt;
  const uint32_t format_size = ReadLe32(chunk, 4);
  // A format chunk too short to hold the format is malformed.
  if (format_size < 16) return std::nullopt;
  const size_t kept = std::min<size_t>(format_size, buffer.size());
  if (file.Read(buffer.first(kept)) != kept || !file.Skip(format_size - kept)) return std::nullopt;
  WaveSamples samples{ReadWaveFileFormat(buffer.first(kept)), std::nullopt};
  bool odd = (format_size & 1) != 0;
  for (;;) {
    if (file.Read(chunk) != 8) return std::nullopt;
    // After an odd size a writer puts a pad byte; some do not. A chunk id
    // never starts with a zero byte, so a zero there is the pad.
    if (odd && chunk[0] == 0) {
      std::copy(chunk + 1, chunk + 8, chunk);
      if (file.Read(std::span(chunk + 7, 1)) != 1) return std::nullopt;
    }
    const uint32_t size = ReadLe32(chunk, 4);
    if (ChunkIdIs(chunk, 0, "data")) {
      if (size != kStreamedSize) samples.size = size;
      return samples;
    }
    if (!file.Skip(size)) return std::nullopt;
    odd = (size & 1) != 0;
  }
}

// The bytes of the file read for one piece: whole frames, so that the device
// never gets half a frame (it would drop it, and the channels of the blocks
// after it would change places), and never more than one device block once
// converted. A piece is shortened so that the one after it is never under
// 256 bytes.
struct PieceSizes {
  size_t full;
  size_t shortened;
};

PieceSizes PieceSizesFor(const WaveFileFormat& f) {
  const size_t frame = f.FrameSize();
  const size_t frames = std::min(kWaveBufferSize / frame, kWaveBufferSize / f.DeviceFrameSize());
  const size_t full = frames * frame;
  const size_t shortened = (full - std::min(full, kMinimumBlock)) / frame * frame;
  return {full, shortened};
}

}  // namespace

std::optional<WaveFileFormat> WaveFileFormatOf(std::string_view path) {
  auto file = pf::InputFile::Open(path);
  if (!file) return std::nullopt;
  std::vector<uint8_t> buffer(kWaveBufferSize);
  const auto samples = FindSamples(*file, buffer);
  if (!samples) return std::nullopt;
  return samples->format;
}

int PlayWaveFile(std::string_view path) {
  if (KeyStops()) return 0;
  auto file = pf::InputFile::Open(path);
  if (!file) return -1;
  Player& p = State();
  std::span<uint8_t> buffer(p.read_buffer);

  // After the file was opened every outcome closes it and waits until the
  // sound queued so far has been heard.
  auto finish = [&](int result) {
    file.reset();
    while (WavePlaying()) WaitForWindowMessage();
    return result;
  };

  const auto samples = FindSamples(*file, buffer);
  if (!samples) return finish(-1);
  const WaveFileFormat& format = samples->format;
  if (format.encoding == WaveEncoding::kUnplayable) return finish(pf::kWaveBadFormat);
  const PieceSizes pieces = PieceSizesFor(format);

  // A streamed size reads to the end of the file; a given one to its end,
  // a file that ends first being cut short.
  const bool streamed = !samples->size;
  uint64_t remaining = samples->size.value_or(UINT64_MAX);
  while (remaining >= format.FrameSize()) {
    size_t piece = (remaining > pieces.full && remaining < pieces.full + kMinimumBlock)
                       ? pieces.shortened
                       : static_cast<size_t>(std::min<uint64_t>(remaining, pieces.full));
    piece -= piece % format.FrameSize();
    remaining -= piece;
    size_t got = file->Read(buffer.first(piece));
    got -= got % format.FrameSize();
    if (got == 0) return finish(streamed ? 0 : -1);
    std::span<const uint8_t> block = buffer.first(got);
    if (!format.PlaysAsItIs()) {
      block = std::span(p.convert_buffer).first(ConvertForDevice(format, block, p.convert_buffer));
    }
    if (const int r = PlayPcm(block, format.rate, format.DeviceBits(), format.channels); r != 0) {
      return finish(r);
    }
    if (KeyStops()) break;
    if (got < piece && streamed) break;
  }
  return finish(0);
}

size_t CompressSpeech(std::span<uint8_t> b, uint16_t bits, uint32_t rate) {
  int64_t n = static_cast<int64_t>(b.size());
  if (bits == 16) {
    // The high byte of each little-endian sample, made unsigned.
    for (int64_t i = 0; i < n / 2; ++i) b[i] = b[2 * i + 1] ^ 0x80;
    n /= 2;
  }
  if (n < 1000) return static_cast<size_t>(n);
  const bool low_rate = rate == 11025;
  const int64_t start = low_rate ? 200 : 800;
  const int64_t skip = low_rate ? 80 : 320;
  const int64_t search = low_rate ? 50 : 200;

  // The first position of the largest byte above 0 in [from, to]; without
  // one, the peak found last.
  int64_t last_peak = 0;
  auto peak = [&](int64_t from, int64_t to) {
    to = std::min(to, n - 1);
    int best = 0;
    for (int64_t i = from; i <= to; ++i) {
      if (b[i] > best) {
        best = b[i];
        last_peak = i;
      }
    }
    return last_peak;
  };

  int64_t cur = peak(start, start + skip + search);
  int64_t out = cur;
  while (n - 2 * (skip + search) > cur) {
    const int64_t p1 = peak(cur + skip, cur + skip + search);
    const int64_t p2 = peak(p1 + skip, p1 + skip + search);
    // Two stretches without a byte above 0 leave the peak where it was:
    // nothing would move on, so the shortening ends there.
    if (p2 <= cur) break;
    const int64_t length = std::min(p2 - p1 + 1, n - out);
    std::memmove(b.data() + out, b.data() + p1, static_cast<size_t>(length));
    out += length;
    cur = p2;
  }
  while (out < n && cur < n && std::abs(b[out] - 128) > 20) {
    b[out] = b[cur];
    ++out;
    ++cur;
  }
  return static_cast<size_t>(out);
}

}  // namespace zb
