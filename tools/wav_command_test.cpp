// zelbar wav: the engine's sound of a text through the build's own
// synthesizer library and voice database, written to a file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"
#include "tools/wav_command_fixture.h"

namespace zb::testing {
namespace {

TEST_F(WavCommand, APortugueseSentenceBecomesSixteenBitSpeechOfItsLengthAndLevel) {
  const std::string text = "A casa da vov\xC3\xB3 \xC3\xA9 bonita.";  // typed in UTF-8
  const fs::path out = dir_ / "frase.wav";
  // Rate -3 times durations by 1, as zelbar pho does.
  const ProgramResult r = Run(VoiceArgs({"--rate", "-3", out.string(), text}));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const Sound s = ReadSound(out);
  ASSERT_EQ(s.header.size(), 44u);
  EXPECT_EQ(s.header.substr(0, 4), "RIFF");
  EXPECT_EQ(s.header.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le16(s.header, 20), 1u);      // PCM
  EXPECT_EQ(Le16(s.header, 22), 1u);      // mono
  EXPECT_EQ(Le32(s.header, 24), 16000u);  // samples per second
  EXPECT_EQ(Le32(s.header, 28), 32000u);  // bytes per second
  EXPECT_EQ(Le16(s.header, 32), 2u);      // block align
  EXPECT_EQ(Le16(s.header, 34), 16u);     // bits
  EXPECT_EQ(Le32(s.header, 40), 2 * s.samples.size());
  EXPECT_EQ(Le32(s.header, 4), 2 * s.samples.size() + 36);

  // As long as the lines' durations: 1 ms a phoneme, and the short last
  // block's padding at most.
  const auto [ms, phonemes] = PhoDuration(text);
  ASSERT_GT(ms, 1500);
  const double heard_ms = static_cast<double>(s.samples.size()) / 16.0;
  EXPECT_NEAR(heard_ms, ms, phonemes + 8.0);

  // Speech, neither silent nor clipped: loud in its middle, quiet in its
  // pauses at both ends.
  double sum = 0;
  int peak = 0;
  for (int16_t v : s.samples) {
    sum += static_cast<double>(v) * v;
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  const double rms = std::sqrt(sum / static_cast<double>(s.samples.size()));
  EXPECT_GT(rms, 800.0);
  EXPECT_GT(peak, 4000);
  EXPECT_LT(peak, 32767);
  auto rms_of = [&](size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += static_cast<double>(s.samples[i]) * s.samples[i];
    return std::sqrt(e / static_cast<double>(to - from));
  };
  EXPECT_LT(rms_of(0, 1600), rms / 10);  // the opening pause, 100 ms
  EXPECT_GT(rms_of(s.samples.size() / 4, s.samples.size() / 2), rms / 2);
}

TEST_F(WavCommand, TheShippedRateSpeaksFaster) {
  const std::string text = "A casa da vov\xC3\xB3.";
  ASSERT_EQ(Run(VoiceArgs({"--rate", "-3", (dir_ / "lenta.wav").string(), text})).exit_code, 0);
  ASSERT_EQ(Run(VoiceArgs({(dir_ / "normal.wav").string(), text})).exit_code, 0);
  const double slow = static_cast<double>(ReadSound(dir_ / "lenta.wav").samples.size());
  const double shipped = static_cast<double>(ReadSound(dir_ / "normal.wav").samples.size());
  // Rate 0 times every duration by 0.8.
  EXPECT_NEAR(shipped / slow, 0.8, 0.03);
}

TEST_F(WavCommand, ABlankTextGivesAnEmptySound) {
  const fs::path out = dir_ / "nada.wav";
  const ProgramResult r = Run(VoiceArgs({out.string(), "  "}));
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const Sound s = ReadSound(out);
  EXPECT_EQ(s.header.size(), 44u);
  EXPECT_TRUE(s.samples.empty());
  EXPECT_EQ(Le32(s.header, 40), 0u);
}

TEST_F(WavCommand, AnEngineThatCannotStartWritesNothing) {
  fs::remove(dir_ / "teste.pro");
  const fs::path out = dir_ / "x.wav";
  const ProgramResult r = Run(VoiceArgs({out.string(), "casa"}));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("cannot start"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));
  // Nor with a database that is not there.
  WriteLanguage(dir_);
  const ProgramResult missing = Run(VoiceArgs({"--db", "c:\\nada\\br9", out.string(), "casa"}));
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(WavCommand, ADatabaseThatIsNotOneEndsTheRunWithAMessage) {
  const std::string good = ReadBytes(fs::path(BuildDir()) / "data/qelmar/zuvratts/br4");
  ASSERT_GT(good.size(), 100u);
  fs::create_directory(dir_ / "folder");
  dir_.Write("sparse", good);
  fs::resize_file(dir_ / "sparse", uint64_t{2} << 30);  // 2 GiB, sparse
  dir_.Write("short", good.substr(0, good.size() / 2));
  dir_.Write("magic", "XXXXXXXX" + good.substr(8));
  const fs::path out = dir_ / "x.wav";
  for (const fs::path& db : {dir_ / "folder", dir_ / "sparse", dir_ / "short", dir_ / "magic"}) {
    const ProgramResult r = Run(VoiceArgs({"--db", db.string(), out.string(), "casa"}));
    EXPECT_EQ(r.exit_code, 1) << db;
    EXPECT_NE(r.err.find("zelbar wav: the engine cannot start with the database " + db.string()),
              std::string::npos)
        << db << ": " << r.err;
    EXPECT_FALSE(fs::exists(out)) << db;
  }
}

TEST_F(WavCommand, BadArgumentsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"wav"},
      {"wav", "only-a-file.wav"},
      {"wav", "--rate", "fast", "x.wav", "casa"},
      {"wav", "x.wav", "casa", "--pitch"},
      {"wav", "--data"},
  };
  // Run in a folder of the test's own, so that a file a refused run wrote
  // is told from whatever lies in the test's folder.
  for (const auto& args : cases) {
    const ProgramResult r = Run(args, dir_.path().string());
    EXPECT_EQ(r.exit_code, 2) << args.back();
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(dir_ / "x.wav"));
  EXPECT_FALSE(fs::exists(dir_ / "only-a-file.wav"));
}

TEST_F(WavCommand, ALongTextIsWrittenWholeUnderItsNameAndNothingElseStays) {
  const fs::path out = dir_ / "longo.wav";
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Amanda vai ao mercado. ";
  const ProgramResult r = Run(VoiceArgs({out.string(), text}));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string bytes = ReadBytes(out);
  ASSERT_GT(bytes.size(), 44u + 32000u * 20);  // over 20 seconds of sound
  EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(Le32(bytes, 40), bytes.size() - 44);
  EXPECT_FALSE(fs::exists(dir_ / "longo.wav.part"));
}

TEST_F(WavCommand, AFileThatCannotBeWrittenLeavesNothing) {
  const fs::path out = dir_ / "sem pasta" / "x.wav";
  const ProgramResult r = Run(VoiceArgs({out.string(), "casa"}));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(dir_ / "sem pasta"));
}

}  // namespace
}  // namespace zb::testing
