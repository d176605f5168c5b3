/*
 * Checks that a session starts and speaks when its voice file lies in a very long, awkward path,
 * and that an unsuitable file name is refused. Each espeak-ng run happens inside
 * testing::InOwnProcess, which keeps the process-wide library state of one test away from the
 * next. The lambdas report through a string: empty means success, and anything else is the reason,
 * which EXPECT_EQ against "" then prints.
 */
#include "voices/builder/espeak_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/temp_folder.h"
#include "voices/espeak_testing.h"

namespace zb::voices {
namespace {

namespace fs = std::filesystem;

// Widened to int before std::abs, so -32768 gives 32768, which an int16_t could not hold.
int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (const int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// The flat voice written into a work folder under a name of our choice.
fs::path WriteFlatVoice(const fs::path& work, const std::string& name) {
  const fs::path installed = InstalledPtBrVoiceFile();
  // EXPECT and not ASSERT, since gtest's fatal assertions return nothing and this function has to
  // return a path.
  EXPECT_FALSE(installed.empty()) << "espeak-ng's pt-BR voice is not installed";
  std::ifstream in(installed, std::ios::binary);
  const std::string original(std::istreambuf_iterator<char>(in), {});
  fs::create_directories(work);
  // The temporary stream closes at the end of the statement, so the file is complete before its
  // path is used. Pitch 119 yields the line "pitch 119 119".
  std::ofstream(work / name, std::ios::binary) << FlatVoiceFileText(original, 119);
  return work / name;
}

// What is wrong with a rendering that should be speech; empty when nothing.
std::string NotSpeech(const std::string& input, const Rendering& r) {
  if (r.sample_rate <= 0) return input + ": no sample rate";
  // A low floor that only rules out missing audio: at 22050 Hz, 1000 samples last about 45 ms.
  if (r.samples.size() < 1000) return input + ": " + std::to_string(r.samples.size()) + " samples";
  if (Peak(r.samples) < 1000) return input + ": silent, peak " + std::to_string(Peak(r.samples));
  if (r.phonemes.empty()) return input + ": no phonemes";
  return {};
}

TEST(EspeakSession, SpeaksFromAWorkFolderInAHostilePath) {
  zb::testing::TempFolder temp;
  const fs::path work = testing::HostileFolder(temp.path());
  // Makes sure the path really is far longer than the 60-byte buffer described in
  // espeak_voice_file.h; a shorter one would prove little.
  ASSERT_GE(testing::CharacterCount(work), 250u);
  const fs::path voice_file = WriteFlatVoice(work, "zbflat");
  const fs::path before = fs::current_path();

  EXPECT_EQ(testing::InOwnProcess([&]() -> std::string {
              auto espeak = EspeakSession::Start(voice_file, 175);
              if (!espeak) return espeak.error();
              // Loading the voice enters its folder for a moment, so this shows that the way back
              // worked.
              if (fs::current_path() != before) return "now in " + fs::current_path().string();
              // One phoneme string and one plain text with an accented letter, to cover both kinds
              // of input Speak takes.
              for (const char* input : {"[[_:'a:a:_:]]", "Olá, mundo."}) {
                if (std::string e = NotSpeech(input, espeak->Speak(input)); !e.empty()) return e;
              }
              return {};
            }),
            "");
}

TEST(EspeakSession, WritesTheFlatVoiceIntoAHostileWorkFolderAndSpeaks) {
  zb::testing::TempFolder temp;
  const fs::path work = testing::HostileFolder(temp.path());
  ASSERT_GE(testing::CharacterCount(work), 250u);
  const fs::path before = fs::current_path();

  EXPECT_EQ(testing::InOwnProcess([&]() -> std::string {
              auto voice = EspeakSession::StartFlat(work, 119, 175);
              if (!voice) return voice.error();
              if (fs::current_path() != before) return "now in " + fs::current_path().string();
              if (!fs::is_regular_file(work / "zbflat")) return "no zbflat in the work folder";
              const std::string phonemes = "_:'a:a:_:";
              // Passed without brackets, because SpeakPhonemes adds the [[ ]] itself.
              if (std::string e = NotSpeech(phonemes, voice->SpeakPhonemes(phonemes)); !e.empty())
                return e;
              const std::string text = "Olá, mundo.";
              return NotSpeech(text, voice->Speak(text));
            }),
            "");
}

TEST(EspeakSession, AVoiceFileNameEspeakWouldMangleIsReported) {
  zb::testing::TempFolder temp;
  // The file does exist under this name, so the refusal comes from its capitals and not from a
  // missing file.
  const fs::path voice_file = WriteFlatVoice(testing::HostileFolder(temp.path()), "ZbFlat");
  EXPECT_EQ(testing::InOwnProcess([&]() -> std::string {
              auto espeak = EspeakSession::Start(voice_file, 175);
              if (espeak) return "the voice was taken";
              // Looks for one word only, which leaves the rest of the message free to change.
              if (espeak.error().find("capital") == std::string::npos)
                return "the error says no \"capital\": " + espeak.error();
              return {};
            }),
            "");
}

}  // namespace
}  // namespace zb::voices
