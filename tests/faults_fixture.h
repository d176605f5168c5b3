// The fixture of the whole-program fault tests: the shipped settings with
// the built-in voice in a Windows folder of the test's own, and an
// undisturbed run that the disturbed ones are held against.
#pragma once

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {

namespace fs = std::filesystem;

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    // The speech settings as shipped, with the built-in voice.
    WriteSettings("");
    // The undisturbed run the others are held against.
    reference_ = RunProgram("vozaviv", {"3"}, Env());
    ASSERT_EQ(reference_.exit_code, 0) << reference_.err;
    const std::optional<std::string> clip = Clipboard();
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->starts_with("ASSIM FALOU O VOZAVIV\r\n\r\n")) << *clip;
    reference_clipboard_ = *clip;
    fs::remove(ClipboardFile());
  }

  fs::path ClipboardFile() const { return dir_ / "clipboard.txt"; }

  // The shipped settings with the built-in voice chosen, then extra text.
  void WriteSettings(const std::string& extra) const {
    std::string ini = ReadBytes(BuildDir() + "/data/windows/ZELBAR.INI");
    SetIniKey(ini, "SAPI", "N");
    dir_.Write("windows/ZELBAR.INI", ini + "\r\n" + extra);
  }

  // The voice cannot start without its settings or its data: the message,
  // a wait for Enter (none comes) and an end that says it failed, before
  // anything is shown or copied.
  void ExpectStartupFailure(const ProgramResult& r, const std::string& what) {
    EXPECT_NE(r.exit_code, 0) << what;
    EXPECT_NE(r.out.find("Erro de inicializa\xC3\xA7\xC3\xA3o: "), std::string::npos)
        << what << ": " << r.out;
    EXPECT_EQ(r.out.find("ASSIM FALOU"), std::string::npos) << what;
    EXPECT_FALSE(Clipboard()) << what;
  }

  // The same time of day gives the same prophecies; the settings of the
  // test's own Windows folder (none) unless env says otherwise.
  std::map<std::string, std::string> Env(std::map<std::string, std::string> extra = {}) const {
    std::map<std::string, std::string> env = {{"ZELBAR_TIME", "10:30:15.250"},
                                              {"ZELBAR_CLIPBOARD", ClipboardFile().string()},
                                              {"ZELBAR_WINDIR", (dir_ / "windows").string()}};
    for (auto& [k, v] : extra) env[k] = v;
    return env;
  }

  std::optional<std::string> Clipboard() const { return ReadBytesIfAny(ClipboardFile()); }

  // A run that reached its end: exit 0, the whole text shown and on the
  // clipboard.
  void ExpectWholeRun(const ProgramResult& r, const std::string& what) {
    EXPECT_EQ(r.exit_code, 0) << what << ": " << r.err;
    EXPECT_EQ(r.out, reference_.out) << what;
    EXPECT_EQ(Clipboard(), reference_clipboard_) << what;
    fs::remove(ClipboardFile());
  }

  TempFolder dir_;
  ProgramResult reference_;
  std::string reference_clipboard_;
};

// What a file a reader takes can stand for without being one: a FIFO no one
// writes to, a device without end, a huge sparse file, a file whose read
// fails (a failing disk). Windows has only the sparse file of them.
struct OddKind {
  const char* what;
  void (*make)(const fs::path& file);
};

inline const OddKind kOddKinds[] = {
#if !defined(_WIN32)
    {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0) << f; }},
    {"a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
#endif
    {"a 2 GB sparse file",
     [](const fs::path& f) {
       std::ofstream(f, std::ios::binary).put('\0');
       fs::resize_file(f, uint64_t{2} << 30);
     }},
#if !defined(_WIN32)
    {"a failing read", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); }},
#endif
};

}  // namespace zb::testing
