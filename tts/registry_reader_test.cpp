/*
 * The registry cases start from a small registry text that the fixture writes as registry.txt into
 * a temporary folder, which ZELBAR_WINDIR then names as the Windows folder. ReadRegistryValue is
 * checked on raw bytes, terminating zero included, and ReadRegistryString on the text it leaves
 * behind. Failing reads start with "fallback" in the text, so a call that wrongly touched it would
 * show. LastCharPosition needs no registry and is tested alone.
 */
#include "tts/registry_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/testing/environment.h"
#include "tests/temp_folder.h"

namespace zb::tts {
namespace {

using platform::RegistryRoot;
using zb::testing::TempFolder;

// The type is part of each entry: hex(1) with nothing after it is a string value of no bytes,
// which a quoted "" cannot express. The escape \xE3 stops before the o, as o is no hex digit, so
// the name holds one byte there.
constexpr const char* kRegistry =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TCTS\\Mbrola\\databases\\BR4]\r\n"
    "@=\"c:\\qelmar\\zuvratts\\br4\"\r\n"
    "\"Expandido\"=expand:\"%ZELBAR%\\br4\"\r\n"
    "\"Vazio\"=\"\"\r\n"
    "\"SemZero\"=hex(1):\r\n"
    "\"Numero\"=dword:00000010\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TCTS\\Mbrola\\databases\\br3]\r\n"
    "@=expand:\"%ZELBAR%\\br3\"\r\n"
    "[HKEY_CURRENT_USER\\Software\\Voz]\r\n"
    "\"Nome\"=\"Jo\xE3o\"\r\n";

constexpr const char* kBr4 = "SOFTWARE\\TCTS\\Mbrola\\databases\\BR4\\";

class RegistryReader : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("registry.txt", kRegistry);
    zb::testing::SetEnv("ZELBAR_WINDIR", folder_.path().string());
  }
  // Runs before folder_ is destroyed, so the variable is gone before the folder it names.
  void TearDown() override { zb::testing::UnsetEnv("ZELBAR_WINDIR"); }

  // Pointers do not convert to uint8_t, so the braces pick the vector's range constructor: one
  // element per char, zeros included.
  static std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

  TempFolder folder_;
};

TEST(LastCharPosition, CountsFromOneAndAnswersZeroWhenAbsent) {
  struct Case {
    char c;
    const char* text;
    size_t position;
  };
  // In a\b\c the backslashes stand at 2 and 4, so the answer is 4.
  const Case cases[] = {
      {'\\', "a\\b\\c", 4}, {'\\', "abc", 0}, {'\\', "", 0},     {'\\', "\\", 1},
      {'\\', "ab\\", 3},    {'b', "abcb", 4}, {'x', "\\x\\", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(LastCharPosition(c.c, c.text), c.position) << c.text;
}

TEST_F(RegistryReader, APathEndingInABackslashReadsTheKeysDefaultValue) {
  // The 23 is 22 characters and the terminating zero; without a given length the string_view would
  // stop before that zero.
  EXPECT_EQ(ReadRegistryValue(RegistryRoot::kLocalMachine, kBr4, platform::kRegSz),
            Bytes(std::string_view("c:\\qelmar\\zuvratts\\br4\0", 23)));
  std::string text = "fallback";
  EXPECT_TRUE(ReadRegistryString(RegistryRoot::kLocalMachine, kBr4, text));
  EXPECT_EQ(text, "c:\\qelmar\\zuvratts\\br4");
}

TEST_F(RegistryReader, TheTextAfterTheLastBackslashNamesTheValue) {
  // The file spells these names in other cases, so this also checks that key and value names match
  // whatever their case.
  const std::string key = "software\\tcts\\mbrola\\databases\\br4\\";
  std::string text = "fallback";
  EXPECT_TRUE(ReadRegistryString(RegistryRoot::kLocalMachine, key + "VAZIO", text));
  EXPECT_EQ(text, "");  // one byte: the terminating zero
  text = "fallback";
  EXPECT_TRUE(ReadRegistryString(RegistryRoot::kLocalMachine, key + "SemZero", text));
  EXPECT_EQ(text, "");  // no byte at all
  EXPECT_TRUE(ReadRegistryString(RegistryRoot::kCurrentUser, "Software\\Voz\\Nome", text));
  EXPECT_EQ(text, "Jo\xE3o");
}

TEST_F(RegistryReader, AnExpandableStringIsNotAString) {
  const std::string key = std::string(kBr4) + "Expandido";
  std::string text = "fallback";
  EXPECT_FALSE(ReadRegistryString(RegistryRoot::kLocalMachine, key, text));
  EXPECT_EQ(text, "fallback");
  // Asked for as what it is, it reads.
  EXPECT_EQ(ReadRegistryValue(RegistryRoot::kLocalMachine, key, platform::kRegExpandSz),
            Bytes(std::string_view("%ZELBAR%\\br4\0", 13)));
  // A default value stored expandable is refused the same way.
  EXPECT_FALSE(ReadRegistryString(RegistryRoot::kLocalMachine,
                                  "SOFTWARE\\TCTS\\Mbrola\\databases\\br3\\", text));
  EXPECT_EQ(text, "fallback");
}

TEST_F(RegistryReader, FailuresLeaveTheTextAsItWas) {
  const char* paths[] = {
      "no backslash at all",
      "SOFTWARE\\TCTS\\Mbrola\\databases\\br9\\",        // no such key
      "SOFTWARE\\TCTS\\Mbrola\\databases\\BR4\\Outro",   // no such value
      "SOFTWARE\\TCTS\\Mbrola\\databases\\BR4\\Numero",  // a number
      "Software\\Voz\\Nome",                             // under another root
  };
  for (const char* path : paths) {
    std::string text = "fallback";
    EXPECT_FALSE(ReadRegistryString(RegistryRoot::kLocalMachine, path, text)) << path;
    EXPECT_EQ(text, "fallback") << path;
    EXPECT_FALSE(ReadRegistryValue(RegistryRoot::kLocalMachine, path, platform::kRegSz)) << path;
  }
  // The number exists and reads under its own type, so the refusal above came from the type. The
  // dword 0x10 is stored low byte first: 10 00 00 00.
  EXPECT_EQ(ReadRegistryValue(RegistryRoot::kLocalMachine, std::string(kBr4) + "Numero",
                              platform::kRegDword),
            Bytes(std::string_view("\x10\0\0\0", 4)));
}

TEST_F(RegistryReader, WithoutARegistryFileNothingReads) {
  // SetUp has already written the file, and ZELBAR_WINDIR still names the folder, which is now
  // empty.
  std::filesystem::remove(folder_ / "registry.txt");
  std::string text = "fallback";
  EXPECT_FALSE(ReadRegistryString(RegistryRoot::kLocalMachine, kBr4, text));
  EXPECT_EQ(text, "fallback");
}

}  // namespace
}  // namespace zb::tts
