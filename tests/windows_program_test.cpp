// The Windows programs as a user runs them: vozaviv in a real window ends as
// a headless run at the same time of day does, with the same text on the
// clipboard and the same sound; and the headless runs of vozaviv and zelbar
// write what the Linux build's programs write for the same command.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kReference = ZELBAR_LINUX_REFERENCE_DIR;

// With -1 as its length the input ends at its zero, which the returned size counts: L"ab" gives 3,
// an empty string 1, a failure 0. The second call writes that zero onto the string's own
// terminator, just past its last character.
std::string Utf8(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string text(static_cast<size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
  return text;
}

// The clipboard's text as UTF-8; nothing when it holds none.
std::optional<std::string> ClipboardText() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::string> text;
  // The handle stays the clipboard's, so it is locked and unlocked but not freed, and the text is
  // copied before the clipboard is closed.
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = Utf8(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// Called before each run in a window, so that text left there by the run before cannot pass for
// the new run's.
bool EmptyTheClipboard() {
  if (!OpenClipboard(nullptr)) return false;
  const bool emptied = EmptyClipboard() != 0;
  CloseClipboard();
  return emptied;
}

std::map<std::string, std::string> ShippedVoices() {
  return {{"ZELBAR_DATA", BuildDir() + "/data"}, {"ZELBAR_WINDIR", BuildDir() + "/data/windows"}};
}

// A WAV file cut in two, so that a difference in format and one in sound are reported apart.
struct Sound {
  std::string header;
  std::string samples;
};

// The cut at 44 fits a header of 12 bytes for RIFF and WAVE, 24 for a 16-byte format chunk and 8
// to open the data. A shorter file goes whole into the header and leaves no samples.
Sound ReadWav(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  if (bytes.size() < 44) return {bytes, ""};
  return {bytes.substr(0, 44), bytes.substr(44)};
}

// The root mean square of 16-bit samples.
double Level(const std::string& samples) {
  double sum = 0;
  const size_t n = samples.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    // Going through uint8_t keeps a negative char from spreading its sign over the other byte. The
    // bytes 00 80 make 0x8000, which is -32768 as int16_t.
    const auto lo = static_cast<uint8_t>(samples[2 * i]);
    const auto hi = static_cast<uint8_t>(samples[2 * i + 1]);
    const double v = static_cast<int16_t>(static_cast<uint16_t>(lo | hi << 8));
    sum += v * v;
  }
  // Without samples the level is 0, which avoids a division by zero.
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

class VozavivWindow : public ::testing::Test {
 protected:
  // The runs differ in video mode and recording name alone. The fixed time gives them the same
  // text to say, so their output can be compared byte for byte.
  std::map<std::string, std::string> Env(const std::string& video, const std::string& record) {
    auto env = ShippedVoices();
    env["ZELBAR_TIME"] = "10:30:15.250";
    env["ZELBAR_VIDEO"] = video;
    env["ZELBAR_AUDIO"] = "record:" + (dir_ / record).string();
    return env;
  }
  TempFolder dir_;
};

// The window is the default on Windows, and named win32.
TEST_F(VozavivWindow, ARunInARealWindowEndsAsAHeadlessRunDoes) {
  auto headless_env = Env("headless", "headless.wav");
  // This run's copied text goes to a file. The window runs leave the variable out, and their text
  // is read from the system clipboard.
  headless_env["ZELBAR_CLIPBOARD"] = (dir_ / "clipboard.txt").string();
  const ProgramResult headless = RunProgram("vozaviv", {"1"}, headless_env);
  ASSERT_EQ(headless.exit_code, 0) << headless.err;
  const std::optional<std::string> expected_clip = ReadBytesIfAny(dir_ / "clipboard.txt");
  ASSERT_TRUE(expected_clip);
  // The checks on the headless run come first: if it had copied or said nothing, an equally silent
  // window run would match it.
  ASSERT_TRUE(expected_clip->starts_with("ASSIM FALOU O VOZAVIV\r\n\r\n")) << *expected_clip;
  const Sound expected_sound = ReadWav(dir_ / "headless.wav");
  ASSERT_GT(expected_sound.samples.size(), 10000u);

  // The empty name leaves the choice of video to the program, and its recording is called
  // window-default.wav.
  for (const char* video : {"win32", ""}) {
    const std::string record = std::string("window-") + (*video ? video : "default") + ".wav";
    ASSERT_TRUE(EmptyTheClipboard());
    const ProgramResult r = RunProgram("vozaviv", {"1"}, Env(video, record));
    EXPECT_EQ(r.exit_code, 0) << video << ": " << r.err;
    EXPECT_EQ(ClipboardText(), expected_clip) << video;
    const Sound sound = ReadWav(dir_ / record);
    EXPECT_EQ(sound.header, expected_sound.header) << video;
    // EXPECT_EQ would print both sample strings in full on a mismatch.
    EXPECT_TRUE(sound.samples == expected_sound.samples) << video;
    EXPECT_EQ(ReadBytes(dir_ / (record + ".log")), ReadBytes(dir_ / "headless.wav.log")) << video;
  }
}

class LinuxReference : public ::testing::Test {
 protected:
  void SetUp() override {
    // This one file stands for the whole reference set. A skip in SetUp also keeps the test's body
    // from running.
    if (!fs::exists(kReference / "vozaviv.out")) {
      GTEST_SKIP() << "no Linux build's runs in " << kReference.string();
    }
  }
  TempFolder dir_;
};

TEST_F(LinuxReference, VozavivPrintsCopiesAndSaysTheSame) {
  auto env = ShippedVoices();
  env["ZELBAR_TIME"] = "10:30:15.250";
  env["ZELBAR_CLIPBOARD"] = (dir_ / "vozaviv.clip").string();
  env["ZELBAR_AUDIO"] = "record:" + (dir_ / "vozaviv.wav").string();
  const ProgramResult r = RunProgram("vozaviv", {"2"}, env);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, ReadBytes(kReference / "vozaviv.out"));
  EXPECT_EQ(ReadBytesIfAny(dir_ / "vozaviv.clip"), ReadBytesIfAny(kReference / "vozaviv.clip"));
  EXPECT_EQ(ReadBytes(dir_ / "vozaviv.wav.log"), ReadBytes(kReference / "vozaviv.wav.log"));
  EXPECT_TRUE(ReadBytes(dir_ / "vozaviv.wav") == ReadBytes(kReference / "vozaviv.wav"));
}

TEST_F(LinuxReference, ZelbarNumbersAndWavWriteTheSame) {
  // Fifteen nines is the largest N the command takes, so all five groups of three digits are put
  // into words.
  const ProgramResult numbers = RunProgram("zelbar", {"numbers", "999999999999999"});
  EXPECT_EQ(numbers.exit_code, 0) << numbers.err;
  EXPECT_EQ(numbers.out, ReadBytes(kReference / "numbers.txt"));

  const ProgramResult wav = RunProgram(
      "zelbar",
      {"wav", (dir_ / "frase.wav").string(),
       "Bom dia, Amanda. A feira de S\xC3\xA3o Paulo abre \xC3\xA0s 8h30, e custa R$ 12,50!"},
      ShippedVoices());
  EXPECT_EQ(wav.exit_code, 0) << wav.err;
  EXPECT_EQ(wav.out, ReadBytes(kReference / "wav.txt"));
  const Sound sound = ReadWav(dir_ / "frase.wav");
  const Sound expected = ReadWav(kReference / "frase.wav");
  ASSERT_GT(expected.samples.size(), 16000u);
  EXPECT_EQ(sound.header, expected.header);
  EXPECT_EQ(sound.samples.size(), expected.samples.size());
  // The levels show whether differing samples are also louder or quieter, or differ only in
  // detail.
  EXPECT_TRUE(sound.samples == expected.samples)
      << "levels " << Level(sound.samples) << " and " << Level(expected.samples);
}

}  // namespace
}  // namespace zb::testing
