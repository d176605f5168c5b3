// Reading the voice's text data files (prosody, rules, diphone list): whole
// files as lines of Windows-1252 bytes, and the strict decimal numbers their
// entries hold.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zb::tts {

// The lines of a text file without their line ends (LF, CR LF or CR); a
// last line without a line end counts. Nothing when the file cannot be
// opened or read.
std::optional<std::vector<std::string>> ReadVoiceFileLines(const std::filesystem::path& file);

// A decimal integer: an optional sign and digits, nothing else, within the
// range of int. Nothing for any other text, the empty text included.
std::optional<int> ParseDecimal(std::string_view text);

}  // namespace zb::tts
