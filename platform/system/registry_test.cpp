/*
 * Runs the registry reader on text files that the tests write themselves. ZELBAR_WINDIR points the
 * lookup at a temporary folder, and the layered case uses a shipped and a user folder instead.
 * Keys are opened after the files are written, because Open takes in the values at that moment.
 * The variable belongs to the whole process, so each test that sets it has to clear it again.
 * Expected texts count their terminating zero.
 */
#include "platform/system/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/testing/environment.h"
#include "platform/system/testing/settings_layers.h"
#include "tests/odd_files.h"
#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

using zb::testing::TempFolder;

// Each oddity here serves a check: a value defined twice with different case, a malformed number,
// a short root name with a trailing backslash, inner quotes and an unknown root. The \xE3 escape
// ends before the "o", which is not a hex digit.
constexpr const char* kRegistry =
    "; the machine's speech data\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TCTS\\Mbrola\\databases\\br4]\r\n"
    "@=\"c:\\qelmar\\zuvratts\\br4\"\r\n"
    "\"Expandido\"=expand:\"%ZELBAR%\\voz\"\r\n"
    "\"Numero\"=dword:0000010a\r\n"
    "\"Bytes\"=hex:01,ff,7f\r\n"
    "\"Vazio\"=\"\"\r\n"
    "\"Lista\"=hex(7):61,00,00\r\n"
    "\"numero\"=dword:00000001\r\n"
    "\"Ruim\"=dword:xyz\r\n"
    "[HKLM\\Software\\Outra\\]\r\n"
    "\"Nome\"=\"Jo\xE3o \"quoted\"\"\r\n"
    "[HKEY_NOWHERE\\X]\r\n"
    "\"Perdido\"=\"x\"\r\n";

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written in upper case while the reader asks for "registry.txt", so on a case-sensitive file
    // system the search has to ignore case.
    folder_.Write("REGISTRY.TXT", kRegistry);
    zb::testing::SetEnv("ZELBAR_WINDIR", folder_.path().string());
  }
  void TearDown() override { zb::testing::UnsetEnv("ZELBAR_WINDIR"); }
  TempFolder folder_;
};

TEST_F(Registry, ValuesHaveTypesAndSizesWithTheTerminatingZero) {
  // The path differs from the section in case and has a trailing backslash, yet must reach the
  // same key.
  auto key =
      RegistryKey::Open(RegistryRoot::kLocalMachine, "software\\tcts\\mbrola\\databases\\BR4\\");
  ASSERT_TRUE(key);
  struct Case {
    const char* name;
    uint32_t type;
    std::string data;
  };
  // Lengths are given because a plain literal would end at its first zero byte. The default value
  // is 22 characters and a zero, so 23.
  const Case cases[] = {
      {"", kRegSz, std::string("c:\\qelmar\\zuvratts\\br4\0", 23)},  // the default value
      {"EXPANDIDO", kRegExpandSz, std::string("%ZELBAR%\\voz\0", 13)},
      {"Numero", kRegDword, std::string("\x0a\x01\0\0", 4)},  // the first definition wins
      {"Bytes", kRegBinary, "\x01\xff\x7f"},
      {"Vazio", kRegSz, std::string("\0", 1)},
      {"Lista", kRegMultiSz, std::string("a\0\0", 3)},
  };
  for (const Case& c : cases) {
    const auto info = key->Query(c.name);
    ASSERT_TRUE(info) << c.name;
    EXPECT_EQ(info->type, c.type) << c.name;
    EXPECT_EQ(info->size, c.data.size()) << c.name;
    // Exactly the size that Query gave, so this also proves that a buffer with no room to spare is
    // enough.
    std::vector<uint8_t> buffer(info->size);
    ASSERT_TRUE(key->Read(c.name, buffer)) << c.name;
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), c.data) << c.name;
  }
  EXPECT_FALSE(key->Query("Ruim"));   // malformed lines are skipped
  EXPECT_FALSE(key->Query("Falta"));  // no such value
  // Three bytes against the 23 needed. A partial copy would put 'c' in the first byte.
  std::vector<uint8_t> small(3);
  EXPECT_FALSE(key->Read("", small));  // does not fit: nothing copied
  EXPECT_EQ(small[0], 0);
}

TEST_F(Registry, KeysExistWhenNamedOrWhenTheyHoldKeys) {
  // No section has this name; it exists as a parent of the br4 key.
  EXPECT_TRUE(RegistryKey::Open(RegistryRoot::kLocalMachine, "SOFTWARE\\TCTS"));
  EXPECT_TRUE(RegistryKey::Open(RegistryRoot::kLocalMachine, "SOFTWARE"));
  // A prefix of the text is not a parent unless a backslash follows it.
  EXPECT_FALSE(RegistryKey::Open(RegistryRoot::kLocalMachine, "SOFTWARE\\TCT"));
  EXPECT_FALSE(RegistryKey::Open(RegistryRoot::kCurrentUser, "SOFTWARE\\TCTS"));
  // The section is written with HKLM and a trailing backslash, and is found by the long root and
  // without the backslash.
  auto other = RegistryKey::Open(RegistryRoot::kLocalMachine, "Software\\Outra");
  ASSERT_TRUE(other);
  const auto info = other->Query("nome");
  ASSERT_TRUE(info);
  // Everything between the first and the last quote, bytes as written.
  std::vector<uint8_t> text(info->size);
  ASSERT_TRUE(other->Read("nome", text));
  // The name and its space are 5 bytes, the quoted word with its quotes 8, and the zero makes 14.
  EXPECT_EQ(std::string(text.begin(), text.end()), std::string("Jo\xE3o \"quoted\"\0", 14));
}

#if !defined(_WIN32)
// The Windows folder's registry.txt standing for each odd file: no keys.
// (Linux only: it stands for them by symbolic links.)
TEST(RegistryFile, ARegistryFileThatIsNotARegularFileOrCannotBeReadHasNoKeys) {
  TempFolder folder;
  zb::testing::HangGuard guard;
  // The variable names a subfolder that holds nothing but the registry file under test.
  zb::testing::SetEnv("ZELBAR_WINDIR", (folder / "win").string());
  for (const auto& odd : zb::testing::MakeOddFiles(folder, "registry")) {
    folder.Write("win/registry.txt", kRegistry);
    // Opening the good file first proves that the folder is in use, so the failure after the swap
    // comes from the odd file.
    ASSERT_TRUE(RegistryKey::Open(RegistryRoot::kLocalMachine, "SOFTWARE"));
    // create_symlink fails when the name is taken, so the regular file has to go first.
    std::filesystem::remove(folder / "win/registry.txt");
    std::filesystem::create_symlink(odd.path, folder / "win/registry.txt");
    EXPECT_FALSE(RegistryKey::Open(RegistryRoot::kLocalMachine, "SOFTWARE")) << odd.what;
    // Removes the link and not what it points to, which frees the name for the next round.
    std::filesystem::remove(folder / "win/registry.txt");
  }
  zb::testing::UnsetEnv("ZELBAR_WINDIR");
}
#endif

TEST(RegistryFile, MissingFileHasNoKeys) {
  TempFolder empty;
  zb::testing::SetEnv("ZELBAR_WINDIR", empty.path().string());
  // A key no system registry has either.
  EXPECT_FALSE(RegistryKey::Open(RegistryRoot::kLocalMachine, "SOFTWARE\\TCTS"));
  zb::testing::UnsetEnv("ZELBAR_WINDIR");
}

TEST(LayeredRegistry, TheUsersValuesWinAndTheShippedOnesRemain) {
  const testing::SettingsLayers layers;
  layers.WriteShipped("registry.txt",
                      "[HKLM\\SOFTWARE\\TCTS\\Mbrola\\databases\\br4]\n"
                      "@=\"c:\\qelmar\\zuvratts\\br4\"\n"
                      "\"Count\"=dword:00000001\n"
                      "[HKLM\\SOFTWARE\\Shipped\\Only]\n"
                      "\"X\"=\"s\"\n");
  auto text_of = [](const std::optional<RegistryKey>& key, std::string_view name) {
    std::vector<uint8_t> buffer(64);
    const auto info = key ? key->Read(name, buffer) : std::nullopt;
    return info ? std::string(buffer.begin(), buffer.begin() + info->size) : "<none>";
  };
  const char* br4 = "SOFTWARE\\TCTS\\Mbrola\\databases\\br4";
  // An empty configuration folder: everything as shipped.
  layers.MakeUserFolder();
  EXPECT_EQ(text_of(RegistryKey::Open(RegistryRoot::kLocalMachine, br4), ""),
            std::string("c:\\qelmar\\zuvratts\\br4\0", 23));

  // The key is spelled with the long root and other case than in the shipped file, so the two
  // merge only if names are normalised.
  layers.WriteUser("REGISTRY.TXT",
                   "[HKEY_LOCAL_MACHINE\\software\\tcts\\mbrola\\databases\\BR4]\n"
                   "@=\"d:\\minha\"\n"
                   "\"Mine\"=\"m\"\n"
                   "[HKCU\\User\\Only]\n");
  const auto key = RegistryKey::Open(RegistryRoot::kLocalMachine, br4);
  ASSERT_TRUE(key);
  EXPECT_EQ(text_of(key, ""), std::string("d:\\minha\0", 9));  // the user's
  EXPECT_EQ(text_of(key, "mine"), std::string("m\0", 2));      // only the user's
  // The user's section for this key lacks the value, so it comes from the shipped section with the
  // same name.
  const auto count = key->Query("Count");                      // only the shipped
  ASSERT_TRUE(count);
  EXPECT_EQ(count->type, kRegDword);
  // A key exists when either file names it.
  EXPECT_EQ(text_of(RegistryKey::Open(RegistryRoot::kLocalMachine, "Software\\Shipped\\Only"), "X"),
            std::string("s\0", 2));
  // The section has no values under it, and naming it is enough for the key and its parent to
  // exist.
  EXPECT_TRUE(RegistryKey::Open(RegistryRoot::kCurrentUser, "User\\Only"));
  EXPECT_TRUE(RegistryKey::Open(RegistryRoot::kCurrentUser, "User"));
  EXPECT_FALSE(RegistryKey::Open(RegistryRoot::kCurrentUser, "Nowhere"));

  // A Windows folder named outright is the whole folder.
  zb::testing::SetEnv("ZELBAR_WINDIR", layers.User().string());
  // The user's folder is now read alone: br4 is still there through its own section, but the
  // shipped Count and the shipped key are gone.
  const auto alone = RegistryKey::Open(RegistryRoot::kLocalMachine, br4);
  ASSERT_TRUE(alone);
  EXPECT_FALSE(alone->Query("Count"));
  EXPECT_FALSE(RegistryKey::Open(RegistryRoot::kLocalMachine, "Software\\Shipped"));
  zb::testing::UnsetEnv("ZELBAR_WINDIR");
}

}  // namespace
}  // namespace zb::platform
