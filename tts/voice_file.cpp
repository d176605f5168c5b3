/*
 * Splits a voice's text file into lines and parses decimal numbers. Failure is nullopt, so an
 * empty file, which gives zero lines, differs from one that cannot be read.
 */
#include "tts/voice_file.h"

#include <charconv>

#include "platform/system/files.h"

namespace zb::tts {

std::optional<std::vector<std::string>> ReadVoiceFileLines(const std::filesystem::path& file) {
  // Rules, prosody and diphone lists hold some hundred kilobytes; past
  // 32 MiB a file is not one of them (a device, a sparse file).
  constexpr uint64_t kVoiceFileLimit = uint64_t{32} << 20;
  const auto read = platform::ReadWholeFile(file, kVoiceFileLimit);
  if (!read) return std::nullopt;
  const std::string& bytes = *read;

  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(std::move(line));
      line.clear();
      // Skips the LF of a CR LF pair; otherwise "a\r\nb" would gain an empty line in the middle.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::optional<int> ParseDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars takes a minus but no plus, so the plus is stripped above and "+-3" must be
    // refused here or it would read as -3.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace zb::tts
