// What only Windows has: its private-profile reading, its registry, its
// drive letters and its wide file names.
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/system/registry.h"
#include "platform/system/testing/environment.h"
#include "platform/system/testing/settings_layers.h"
#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

namespace fs = std::filesystem;
using zb::testing::SettingsLayers;
using zb::testing::TempFolder;

TEST(WindowsProfile, LayersEmptyValuesMissingKeysAndCase) {
  const SettingsLayers layers;
  layers.WriteShipped("ZELBAR.INI",
                      "[VIDEO]\r\nCORFUNDO=1\r\nCORLETRA=14\r\nFONTE=Shipped\r\n"
                      "[BRAILLE]\r\nMODO=0\r\n");
  layers.WriteUser("zelbar.ini",
                   "[video]\r\ncorletra=\r\nFonte = \"Mine\" \r\nLONG=abcdefghij\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    size_t size;
    const char* expected;
  };
  const Case cases[] = {
      {"VIDEO", "CORLETRA", "7", 80, ""},       // empty in the user's file: set
      {"Video", "fonte", "", 80, "Mine"},       // any case; blanks and quotes go
      {"VIDEO", "CORFUNDO", "", 80, "1"},       // only shipped
      {"braille", "modo", "9", 80, "0"},        // a section only shipped
      {"VIDEO", "NADA", "dflt  ", 80, "dflt"},  // missing: the default, trimmed
      {"NADA", "X", "d", 80, "d"},
      {"VIDEO", "LONG", "", 5, "abcd"},  // cut to size - 1
      {"VIDEO", "LONG", "x", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadProfileString(c.section, c.key, c.def, c.size, "ZELBAR.INI"), c.expected)
        << c.section << "/" << c.key;
  }
  // The text lookups see the same layers.
  EXPECT_EQ(LookupProfileString(ReadProfileText("zelbar.ini"), "VIDEO", "CORLETRA", "7", 80), "");
}

TEST(WindowsProfile, AFileByItsPath) {
  TempFolder d;
  const auto file = d.Write("Conf/Z.ini", "[TRADUTOR]\nDIRLETRAS=c:\\som\n");
  const auto name = WindowsPathOf(file);
  ASSERT_TRUE(name);
  EXPECT_EQ(ReadProfileString("TRADUTOR", "DIRLETRAS", "", 80, *name), "c:\\som");
  EXPECT_EQ(ReadProfileString("TRADUTOR", "DIRLETRAS", "x", 80, *name + ".absent"), "x");
}

// The system's profile reading takes a whole file into memory: a user's
// settings file that is a folder or a huge sparse file is not given to it
// and reads as missing, so the shipped value answers; named by its path it
// gives the default.
TEST(WindowsProfile, ASettingsFileThatIsNotARegularFileOrIsHugeIsMissing) {
  const SettingsLayers layers;
  layers.WriteShipped("ZELBAR.INI", "[ZELBAR]\r\nPGMZELBAR=shipped\r\n");
  struct Case {
    const char* what;
    void (*make)(const fs::path& file);
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& f) { fs::create_directories(f); }},
      {"a 2 GB sparse file",
       [](const fs::path& f) {
         std::ofstream(f, std::ios::binary) << "[ZELBAR]\r\nPGMZELBAR=huge\r\n";
         fs::resize_file(f, uint64_t{2} << 30);
       }},
  };
  for (const Case& c : cases) {
    layers.MakeUserFolder();
    const fs::path file = layers.User() / "ZELBAR.INI";
    c.make(file);
    EXPECT_EQ(ReadProfileString("ZELBAR", "PGMZELBAR", "dflt", 255, "ZELBAR.INI"), "shipped")
        << c.what;
    const auto name = WindowsPathOf(file);
    ASSERT_TRUE(name) << c.what;
    EXPECT_EQ(ReadProfileString("ZELBAR", "PGMZELBAR", "dflt", 255, *name), "dflt") << c.what;
    fs::remove(file);
  }
}

// A key under HKEY_CURRENT_USER\Software\ZelbarTest for one test.
class RealRegistry : public ::testing::Test {
 protected:
  static constexpr const char* kKey = "Software\\ZelbarTest\\Voz";
  void SetUp() override {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZelbarTest");
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                nullptr),
              ERROR_SUCCESS);
    const char text[] = "c:\\voz\\br4";
    ::RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    const DWORD number = 266;
    ::RegSetValueExA(key, "Numero", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                     sizeof number);
    // A text stored without its zero.
    ::RegSetValueExA(key, "Cru", 0, REG_SZ, reinterpret_cast<const BYTE*>("ab"), 2);
    ::RegCloseKey(key);
  }
  void TearDown() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZelbarTest"); }
  SettingsLayers layers_;
};

TEST_F(RealRegistry, ValuesOfTheSystemsRegistry) {
  auto key = RegistryKey::Open(RegistryRoot::kCurrentUser, "SOFTWARE\\zelbartest\\voz\\");
  ASSERT_TRUE(key);
  struct Case {
    const char* name;
    uint32_t type;
    std::string data;
  };
  const Case cases[] = {
      {"", kRegSz, std::string("c:\\voz\\br4\0", 11)},
      {"NUMERO", kRegDword, std::string("\x0a\x01\0\0", 4)},
      {"Cru", kRegSz, std::string("ab\0", 3)},
  };
  for (const Case& c : cases) {
    const auto info = key->Query(c.name);
    ASSERT_TRUE(info) << c.name;
    EXPECT_EQ(info->type, c.type) << c.name;
    EXPECT_EQ(info->size, c.data.size()) << c.name;
    std::vector<uint8_t> buffer(info->size);
    ASSERT_TRUE(key->Read(c.name, buffer)) << c.name;
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), c.data) << c.name;
  }
  EXPECT_FALSE(key->Query("Falta"));
  std::vector<uint8_t> small(3, 7);
  EXPECT_FALSE(key->Read("", small));  // does not fit: nothing copied
  EXPECT_EQ(small[0], 7);
  EXPECT_TRUE(RegistryKey::Open(RegistryRoot::kCurrentUser, "Software\\ZelbarTest"));
  EXPECT_FALSE(RegistryKey::Open(RegistryRoot::kCurrentUser, "Software\\ZelbarTest\\Nada"));
}

TEST_F(RealRegistry, WhatTheSystemLacksComesFromTheShippedFile) {
  layers_.WriteShipped("registry.txt",
                       "[HKCU\\Software\\ZelbarTest\\Voz]\n"
                       "@=\"shipped\"\n"
                       "\"SoArquivo\"=\"s\"\n"
                       "[HKLM\\SOFTWARE\\TCTS\\Mbrola\\databases\\br4]\n"
                       "@=\"c:\\qelmar\\zuvratts\\br4\"\n");
  auto text_of = [](const std::optional<RegistryKey>& key, std::string_view name) {
    std::vector<uint8_t> buffer(64);
    const auto info = key ? key->Read(name, buffer) : std::nullopt;
    return info ? std::string(buffer.begin(), buffer.begin() + info->size) : "<none>";
  };
  const auto voz = RegistryKey::Open(RegistryRoot::kCurrentUser, kKey);
  EXPECT_EQ(text_of(voz, ""), std::string("c:\\voz\\br4\0", 11));  // the system's wins
  EXPECT_EQ(text_of(voz, "soarquivo"), std::string("s\0", 2));     // only the file's
  // A key the system's registry lacks altogether.
  EXPECT_EQ(text_of(RegistryKey::Open(RegistryRoot::kLocalMachine,
                                      "SOFTWARE\\TCTS\\Mbrola\\databases\\br4"),
                    ""),
            std::string("c:\\qelmar\\zuvratts\\br4\0", 23));
}

// Windows names ignore case, so a resolved path keeps the case asked for
// where the name exists: paths are compared as the files they name.
::testing::AssertionResult SameFile(const std::optional<fs::path>& resolved,
                                    const fs::path& expected) {
  std::error_code ec;
  if (resolved && fs::equivalent(*resolved, expected, ec)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (resolved ? Cp1252OfPath(*resolved) : "nothing")
                                       << " is not " << Cp1252OfPath(expected);
}

TEST(WindowsPaths, RealDriveLetters) {
  EXPECT_TRUE(DriveFolder('c'));
  EXPECT_EQ(DriveFolder('C'), fs::path(L"C:\\"));
  EXPECT_FALSE(DriveFolder('1'));
  EXPECT_TRUE(SameFile(ResolvePath("c:/WINDOWS\\..\\..\\Windows"), fs::path(L"C:\\windows")));
  TempFolder d;
  d.Write("Som/Letras/_65.wav", "x");
  const auto windows = WindowsPathOf(d / "Som");
  ASSERT_TRUE(windows);
  ASSERT_EQ(windows->substr(1, 2), ":\\");
  EXPECT_TRUE(SameFile(ResolvePath(*windows + "/LETRAS\\_65.WAV"), d / "Som/Letras/_65.wav"));

  ASSERT_TRUE(SetCurrentFolder(*windows));
  EXPECT_EQ(CurrentFolder(), *windows);
  EXPECT_TRUE(SameFile(ResolvePath("letras\\_65.wav"), d / "Som/Letras/_65.wav"));
  ASSERT_TRUE(SetCurrentFolder("C:\\windows"));
  EXPECT_EQ(CurrentDrive(), 'C');
  // Each drive keeps its current folder.
  if ((*windows)[0] != 'C') {
    EXPECT_EQ(CurrentFolderOfDrive((*windows)[0]), *windows);
    EXPECT_TRUE(
        SameFile(ResolvePath(windows->substr(0, 2) + "letras\\_65.wav"), d / "Som/Letras/_65.wav"));
  }
  EXPECT_FALSE(SetCurrentFolder("C:\\zb-nowhere-at-all"));
  EXPECT_EQ(CurrentFolder(), "C:\\windows");
}

// A path on C: that is not there is looked up below the data root; where
// the real C: has more of it, that wins.
TEST(WindowsPaths, DriveCFallsBackToTheDataRoot) {
  TempFolder data;
  data.Write("qelmar/som/letras/_65.wav", "x");
  data.Write("windows/only-in-data.txt", "x");
  zb::testing::SetEnv("ZELBAR_DATA", Cp1252OfPath(data.path()));
  EXPECT_TRUE(SameFile(ResolvePath("C:\\QELMAR\\som\\Letras\\_65.wav"),
                       data / "qelmar/som/letras/_65.wav"));
  EXPECT_TRUE(SameFile(ResolvePath("c:\\qelmar\\som\\letras\\"), data / "qelmar/som/letras"));
  // What exists of a new file's path decides where it goes.
  EXPECT_EQ(ResolvePath("C:\\qelmar\\novo.wav")->parent_path().filename(), "qelmar");
  EXPECT_TRUE(SameFile(ResolvePath("C:\\qelmar\\novo.wav")->parent_path(), data / "qelmar"));
  EXPECT_TRUE(
      SameFile(ResolvePath("C:\\windows\\only-in-data.txt"), data / "windows/only-in-data.txt"));
  // The real C:\windows holds more of this path than the data root does.
  EXPECT_TRUE(
      SameFile(ResolvePath("C:\\windows\\nada.txt")->parent_path(), fs::path(L"C:\\windows")));
  EXPECT_TRUE(FileExists("C:\\qelmar\\som\\letras\\_65.WAV"));

  const fs::path real = fs::path(L"C:\\zb-real-") += std::to_wstring(::GetCurrentProcessId());
  fs::create_directories(real / "som");
  const std::string real_name = Cp1252OfPath(real);
  data.Write(real_name.substr(3) + "/som/x.wav", "data");
  EXPECT_TRUE(SameFile(ResolvePath(real_name + "\\som\\x.wav"),
                       data / (real_name.substr(3) + "/som/x.wav")));
  std::ofstream(real / "som/x.wav") << "real";
  EXPECT_TRUE(SameFile(ResolvePath(real_name + "\\som\\x.wav"), real / "som/x.wav"));  // real wins
  fs::remove_all(real);
  zb::testing::UnsetEnv("ZELBAR_DATA");
}

TEST(WindowsPaths, Cp1252NamesRoundTripToTheFileSystem) {
  const char* names[] = {"\xC1rea", "a\xE7\xE3o", "\x80 euro", "plain"};
  TempFolder d;
  for (const char* name : names) {
    const fs::path path = PathFromCp1252(name);
    EXPECT_EQ(Cp1252OfPath(path), name);
    const fs::path file = d.path() / path;
    EXPECT_EQ(WriteFileWhole(file, name), "") << name;
    std::string reason;
    EXPECT_EQ(ReadWholeFile(file, 100, reason), name) << reason;
    const auto windows = WindowsPathOf(file);
    ASSERT_TRUE(windows) << name;
    EXPECT_TRUE(FileExists(*windows)) << *windows;
  }
  EXPECT_EQ(PathFromCp1252("\xC1rea").native(), std::wstring(L"\u00C1rea"));
  EXPECT_TRUE(fs::exists(d.path() / L"\u00C1rea"));
  // Case folding of accented letters reaches the file.
  const auto upper = WindowsPathOf(d.path() / L"\u00C1rea");
  ASSERT_TRUE(upper);
  EXPECT_TRUE(SameFile(ResolvePath(FoldNameCase(*upper)), d.path() / L"\u00C1rea"));
}

TEST(WindowsFiles, FoldersMissingFilesAndWholeWrites) {
  TempFolder d;
  fs::create_directories(d / "pasta");
  const std::string folder = Cp1252OfPath(d / "pasta");
  std::string reason;
  EXPECT_FALSE(ReadWholeFile(d / "pasta", 100, reason));
  EXPECT_EQ(reason, folder + ": a folder, not a file");
  EXPECT_FALSE(ReadWholeFile(d / "nada.txt", 100, reason));
  EXPECT_EQ(reason.rfind(Cp1252OfPath(d / "nada.txt") + ": ", 0), 0u) << reason;
  EXPECT_GT(reason.size(), Cp1252OfPath(d / "nada.txt").size() + 2);
  EXPECT_EQ(WriteFileWhole(d / "pasta", "x"), folder + ": a folder, not a file");
  EXPECT_FALSE(InputFile::Open(*WindowsPathOf(d / "pasta")));

  const auto file = d.Write("clip.txt", "old");
  EXPECT_NE(WriteFileWhole(d / "missing/clip.txt", "x"), "");
  EXPECT_EQ(WriteFileWhole(file, "new text"), "");
  EXPECT_EQ(zb::testing::ReadBytes(file), "new text");
  // Only what was there: no temporary file is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), {}), 2);

  // A file in place at once that grows afterwards.
  const int fd = StartFileWhole(d / "rec.wav", "head", reason);
  ASSERT_GE(fd, 0) << reason;
  EXPECT_EQ(zb::testing::ReadBytes(d / "rec.wav"), "head");
  ASSERT_EQ(::_write(fd, "+more", 5), 5);
  ASSERT_EQ(::_close(fd), 0);
  EXPECT_EQ(zb::testing::ReadBytes(d / "rec.wav"), "head+more");
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), {}), 3);
}

}  // namespace
}  // namespace zb::platform
