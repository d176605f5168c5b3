// What the fuzz targets share: a scratch folder of their own for the files
// an input is written to, and the folder of the shipped data.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zb::fuzz {

// A folder for this process only, made on first use.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    const char* base = std::getenv("ZELBAR_FUZZ_SCRATCH");
    std::filesystem::path p = base != nullptr && *base != '\0'
                                  ? std::filesystem::path(base)
                                  : std::filesystem::temp_directory_path();
    p /= "zb_fuzz_" + std::to_string(::getpid());
    std::filesystem::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return p;
  }();
  return folder;
}

// A scratch file's name as a Windows-style path on drive Z: (the Linux root).
inline std::string WindowsPath(const std::filesystem::path& file) {
  std::string text = "Z:" + file.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

// Writes bytes as the file name in the scratch folder and answers its path.
inline std::filesystem::path WriteScratch(const std::string& name, std::string_view bytes) {
  const std::filesystem::path file = ScratchFolder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

// The data root of a build: ZELBAR_FUZZ_DATA, else the normal build's.
inline std::filesystem::path ShippedData() {
  const char* data = std::getenv("ZELBAR_FUZZ_DATA");
  return data != nullptr && *data != '\0' ? std::filesystem::path(data)
                                          : std::filesystem::path(ZELBAR_FUZZ_DEFAULT_DATA);
}

// The input as text.
inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Whether the piece after the last separator counts, when nothing ends it.
enum class UnendedLast { kKept, kDropped };

// Calls each(piece) on the pieces of text between any of the separators,
// empty ones included, until it answers false.
template <typename Each>
void ForEachPiece(std::string_view text, std::string_view separators, UnendedLast last, Each each) {
  for (size_t start = 0;;) {
    const size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) {
      if (last == UnendedLast::kKept) each(text.substr(start));
      return;
    }
    if (!each(text.substr(start, end - start))) return;
    start = end + 1;
  }
}

}  // namespace zb::fuzz
