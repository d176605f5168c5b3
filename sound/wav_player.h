// The WavPlayer: all sound the system makes itself goes through it to the
// wave-out device — WAV files, WAV images built in memory, raw sample
// blocks. Up to four blocks are queued on the device while the caller
// prepares more; finished blocks come back as message 957 to the console
// window, whose procedure hands them to WaveBlockDone. A key waiting on the
// console stops playback at the next check. Two settings change speech:
// RAPIDINHO plays at one and a half times the rate, CORTAFALA shortens mono
// speech by dropping pitch periods (and plays 16-bit mono as 8-bit).
//
// One instance for the process, on the GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "sound/wav_format.h"

namespace zb {

inline constexpr int kWaveBufferCount = 4;
inline constexpr size_t kWaveBufferSize = 65534;

// Allocates the four block buffers and the read buffer, once; flags to
// their defaults (RAPIDINHO and CORTAFALA off, key stops playback on).
void WavPlayerInitialise();

// Plays a WAV file (a Windows-style path) and returns when it has been
// heard or stopped by a key: 0 when played (or nothing to play, or a key
// was already waiting), -1 when missing, unreadable or malformed, else the
// device's error code.
//
// The file's samples may be PCM of 8 to 32 bits (or wider), 32- or 64-bit
// floating point, mu-law or A-law, in one or two channels; all but 8- and
// 16-bit PCM are played as 16-bit. Any other format answers
// platform::kWaveBadFormat (32) without a sound. Chunks are walked with the
// pad byte after an odd size (or without it, as some writers leave it out),
// and a data size of 0xFFFFFFFF, left by a writer that streamed the file,
// means the samples run to the end of the file.
int PlayWaveFile(std::string_view path);

// The format of a WAV file's samples, for saying why one cannot be played;
// nothing when the file is missing or not a WAV file.
std::optional<WaveFileFormat> WaveFileFormatOf(std::string_view path);

// Queues the samples of a WAV image (wav_header.h) and returns once the
// last block is queued. An image that does not parse is not played.
void PlayWaveImage(std::span<const uint8_t> image);

// Queues raw samples in pieces of at most 65534 bytes: 0, or the device's
// error code when it cannot be opened for the format. The caller's samples
// are not changed.
int PlayPcm(std::span<const uint8_t> samples, uint32_t rate, uint16_t bits, uint16_t channels);

// Serves pending messages, stops the sound when a key is waiting, closes the
// device when nothing is queued, and answers whether blocks are queued.
bool WavePlaying();

// Cuts off all queued sound and closes the device.
void StopWave();

// Hands one block of the current format to the device through the next
// buffer: 8-bit mono blocks are padded to 256 bytes with silence and end on
// a silent byte (other formats are padded with their own silence). Waits
// about 2 seconds for a free buffer; false when the block was dropped or
// the device refused it.
bool QueueWaveBlock(std::span<const uint8_t> data);

// The device reported a block finished (the block is its buffer number,
// 1 to 4). An error from the device is written to the standard output
// stream, in the device's English wording, and waits for Enter.
void WaveBlockDone(int64_t block);

// Shortens a mono block in place by cutting out about every other pitch
// period; 16-bit samples are first made 8-bit. Answers the new length.
size_t CompressSpeech(std::span<uint8_t> block, uint16_t bits, uint32_t rate);

// Blocks until the next window message; when none can ever come, ends the
// program as a quit message would. The waits of the speech code use it too.
void WaitForWindowMessage();

void SetRapidinho(bool on);
bool Rapidinho();
void SetCortafala(bool on);
bool Cortafala();
// On for the whole run; the SAPI 4 engine reads it too.
bool KeyStopsPlayback();

// Blocks handed to the device and not yet reported finished.
int QueuedWaveBlocks();

}  // namespace zb
