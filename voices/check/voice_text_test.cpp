// The voice's text files as the translator reads them: Windows text (CR LF)
// whose bytes are plain ASCII, so they decode the same in Windows-1252 as
// they read here; accents are written as the translator's marks after their
// letter. Every rules line is a rule the translator stores and can reach.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "diphone/rules.h"
#include "tests/temp_folder.h"
#include "voices/check/voice_paths.h"

namespace zb::voices {
namespace {

std::vector<std::string> WindowsLines(const std::filesystem::path& path) {
  const std::string text = testing::ReadBytes(path);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << path << ": the last line lacks CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

void ExpectPlainAscii(const std::filesystem::path& path) {
  const auto lines = WindowsLines(path);
  ASSERT_FALSE(lines.empty()) << path;
  for (const std::string& line : lines) {
    for (char c : line) {
      const auto b = static_cast<unsigned char>(c);
      EXPECT_TRUE(b >= 32 && b < 127) << path << ": byte " << int(b) << " in " << line;
    }
  }
}

TEST(VoiceText, FilesAreAsciiWindowsText) {
  ExpectPlainAscii(VoiceSourceDir() / "diphone/regras.rgr");
  ExpectPlainAscii(VoiceSourceDir() / "diphone/portug.exc");
  ExpectPlainAscii(VoiceSourceDir() / "windows/ZELBAR.INI");
}

TEST(VoiceText, EveryRuleIsStoredAndItsKeyGroupIsUnbroken) {
  // A rule read after another key's rules lands in that key's list, where it
  // never matches; so each key's rules must stand together.
  std::map<char, size_t> last_line;
  char previous = 0;
  const auto lines = WindowsLines(VoiceSourceDir() / "diphone/regras.rgr");
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const diphone::DiphoneRule rule = diphone::ParseDiphoneRule(line);
    ASSERT_FALSE(rule.centre.empty()) << line;
    const char key = rule.centre[0];
    EXPECT_TRUE(key >= 32 && key <= 95) << line;
    // The output ends at a vertical bar, so a trailing blank cannot be lost.
    EXPECT_NE(line.find('|', line.find('=')), std::string::npos) << line;
    EXPECT_LE(line.find('=') - line.find(')') - 1, diphone::kRuleContextLimit) << line;
    EXPECT_LE(line.find('('), diphone::kRuleContextLimit) << line;
    EXPECT_LE(line.find(')') - line.find('(') - 1, diphone::kRuleCentreLimit) << line;
    EXPECT_LE(line.find('|', line.find('=')) - line.find('=') - 1, diphone::kRuleOutputLimit)
        << line;
    if (key != previous) {
      EXPECT_FALSE(last_line.contains(key)) << "key group broken: " << line;
    }
    last_line[key] = i;
    previous = key;
  }
}

TEST(VoiceText, ExceptionKeysAreWordsAsTheTranslatorWritesThem) {
  const std::string marks = "'^~`\"";
  for (const std::string& line : WindowsLines(VoiceSourceDir() / "diphone/portug.exc")) {
    const size_t eq = line.find('=');
    ASSERT_NE(eq, std::string::npos) << line;
    const std::string key = line.substr(0, eq);
    ASSERT_FALSE(key.empty());
    EXPECT_TRUE(key[0] >= 'a' && key[0] <= 'z') << line;
    for (char c : key) {
      EXPECT_TRUE((c >= 'a' && c <= 'z') || marks.find(c) != std::string::npos) << line;
    }
    // c-cedilla is written as the ss it maps to.
    EXPECT_EQ(key.find('\xE7'), std::string::npos);
  }
}

}  // namespace
}  // namespace zb::voices
