/*
 * Builds the protocol's event texts and writes text to a file descriptor. The event builders only
 * return strings; Write holds its lock for a whole text, so texts written by two threads through
 * one writer do not mix.
 */
#include "speechd_module/protocol_writer.h"

#include <unistd.h>

#include <cerrno>

namespace zb::speechd {
namespace {

constexpr char kEscape = 0x7D;
constexpr char kFlip = 0x20;

// Names go on one line each: a line end inside one would end the event.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

}  // namespace

void ProtocolWriter::Write(std::string_view text) {
  std::lock_guard lock(mutex_);
  while (!text.empty()) {
    // The system may take only part of the text, so the loop moves on by what was accepted and
    // repeats a call interrupted by a signal.
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

std::string IndexMarkEvent(std::string_view name) {
  return "700-" + OneLine(name) + "\n700 INDEX MARK\n";
}

std::string AudioEvent(std::span<const int16_t> samples) {
  std::string out =
      "705-bits=16\n705-num_channels=1\n705-sample_rate=" + std::to_string(kModuleSampleRate) +
      "\n705-num_samples=" + std::to_string(samples.size()) + "\n705-AUDIO";
  // Added as a single char because a zero byte inside the literal above would end it early.
  out += '\0';
  for (const int16_t s : samples) {
    const auto u = static_cast<uint16_t>(s);
    for (const char byte : {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)}) {
      // A raw LF would read as a line end, so sample 10 goes out as 7D 2A 00.
      if (byte == '\n' || byte == kEscape) {
        out += kEscape;
        out += static_cast<char>(byte ^ kFlip);
      } else {
        out += byte;
      }
    }
  }
  out += "\n705 AUDIO\n";
  return out;
}

std::string IconEvent(std::string_view name) {
  return "706-" + OneLine(name) + "\n706 ICON\n";
}

std::string UnescapeAudioData(std::string_view escaped) {
  std::string out;
  for (size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] == kEscape && i + 1 < escaped.size()) {
      out += static_cast<char>(escaped[++i] ^ kFlip);
    } else {
      out += escaped[i];
    }
  }
  return out;
}

}  // namespace zb::speechd
