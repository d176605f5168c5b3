/*
 * Gathers output text in a small buffer and hands it to a bound sink, reads input lines through a
 * bound reader, and converts text for a C stream. Write and WriteLn both fill the buffer through
 * Append and end in Flush.
 */
#include "base/text_stream.h"

#include <cstdio>
#include <utility>

#include "base/text.h"

namespace zb {

void TextOutput::Bind(Sink sink, AfterFlush after_flush) {
  // Bytes still waiting go to the old sink, so this must come before the new one is stored.
  Flush();
  sink_ = std::move(sink);
  after_flush_ = std::move(after_flush);
}

void TextOutput::Append(std::string_view text) {
  while (!text.empty()) {
    const size_t room = kBufferSize - buffer_.size();
    const size_t take = text.size() < room ? text.size() : room;
    buffer_.append(text.substr(0, take));
    text.remove_prefix(take);
    // The buffer is never left full, so there is room on each pass and the loop advances.
    if (buffer_.size() == kBufferSize) Flush();
  }
}

void TextOutput::Write(std::string_view text) {
  Append(text);
  Flush();
}

void TextOutput::WriteLn(std::string_view text) {
  Append(text);
  Append("\r\n");
  Flush();
}

void TextOutput::Flush() {
  if (!buffer_.empty()) {
    std::string bytes;
    // Emptying the buffer before the call lets a sink write to this same stream without sending
    // these bytes twice. With no sink they are dropped.
    bytes.swap(buffer_);
    if (sink_) sink_(bytes);
  }
  // This runs even when there was nothing to send.
  if (after_flush_) after_flush_();
}

void TextInput::Bind(LineReader reader) {
  reader_ = std::move(reader);
}

std::string TextInput::ReadLine() {
  return reader_ ? reader_() : std::string();
}

TextOutput& StandardOutput() {
  static TextOutput stream;
  return stream;
}

TextInput& StandardInput() {
  static TextInput stream;
  return stream;
}

void TerminalWriter::Write(std::string_view cp1252) {
  // A CR directly followed by LF is dropped.
  std::string plain;
  for (char c : cp1252) {
    // A CR is held back until the next character, possibly in a later call, shows whether it
    // belongs to a line end.
    if (pending_cr_ && c != '\n') plain += '\r';
    pending_cr_ = c == '\r';
    if (!pending_cr_) plain += c;
  }
  const std::string utf8 = Cp1252ToUtf8(plain);
  std::fwrite(utf8.data(), 1, utf8.size(), stream_);
  std::fflush(stream_);
}

}  // namespace zb
