// A fresh folder for one test, named after it and removed at its end.
#pragma once

#include <gtest/gtest.h>
#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zb::testing {

class TempFolder {
 public:
  TempFolder() {
#if defined(_WIN32)
    // Short, so that the Windows-style paths of a test stay within the
    // program's 79-character folder settings: C:\zbt\<pid>_<sequence>.
    static std::atomic<int> sequence = 0;
    path_ = std::filesystem::path(L"C:\\zbt") /
            (std::to_string(::_getpid()) + "_" + std::to_string(++sequence));
#else
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "zb_" + std::to_string(::getpid()) + "_";
    if (info) name += std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::path(::testing::TempDir()) / name;
#endif
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
#if defined(_WIN32)
    // The shared parent goes with the last folder (not while another
    // program's are in it).
    std::filesystem::remove(path_.parent_path(), ec);
#endif
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const {
    return path_;
  }
  std::filesystem::path operator/(std::string_view name) const {
    return path_ / name;
  }

  // Writes bytes to a file below the folder, making its folders.
  std::filesystem::path Write(std::string_view name, std::string_view bytes) const {
    const auto file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file's bytes; nothing when it cannot be opened (was never written).
inline std::optional<std::string> ReadBytesIfAny(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a text, without their line ends; a last line without one
// counts too.
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Sets the value of "key=" in a settings file's text (a key at the start of
// a line, not the first); a test failure when the key is not there.
inline void SetIniKey(std::string& ini, std::string_view key, std::string_view value) {
  const std::string line_start = '\n' + std::string(key) + '=';
  const size_t at = ini.find(line_start);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << key << "= in the settings";
    return;
  }
  const size_t start = at + line_start.size();
  ini.replace(start, ini.find_first_of("\r\n", start) - start, value);
}

}  // namespace zb::testing
