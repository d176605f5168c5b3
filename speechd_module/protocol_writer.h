// What the module writes to the server: replies and events, each written
// whole under a lock (the reader's thread answers a block's opening line
// while the speaking thread may write), and the encodings of the events
// that carry data.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace zb::speechd {

inline constexpr uint32_t kModuleSampleRate = 16000;

class ProtocolWriter {
 public:
  explicit ProtocolWriter(int fd) : fd_(fd) {}
  // Writes all of text; a server that has gone is not an error here (the
  // reader then sees the end of its input).
  void Write(std::string_view text);

 private:
  std::mutex mutex_;
  int fd_;
};

// 700: an index mark reached.
std::string IndexMarkEvent(std::string_view name);
// 705: sound for the server to play, 16-bit mono at kModuleSampleRate; in
// the data every LF and 0x7D byte is sent as 0x7D and itself with bit 5
// flipped, so that the data holds no line end.
std::string AudioEvent(std::span<const int16_t> samples);
// 706: a sound icon for the server to play.
std::string IconEvent(std::string_view name);

// The server's data back from an AudioEvent's escaped bytes, for checks.
std::string UnescapeAudioData(std::string_view escaped);

}  // namespace zb::speechd
