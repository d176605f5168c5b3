// zelbar wav: the engine's sound of a text through the build's own
// synthesizer library and voice database, written to a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

namespace fs = std::filesystem;

uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// The language files of a small Portuguese voice over the real phoneme set,
// with the diphone list of the built database.
void WriteLanguage(const TempFolder& dir) {
  dir.Write("teste.nrl",
            "; letters of the test sentences\n"
            "(A)=a|\n(B)=b|\n(C)=k|\n(D)=d|\n(\xC9)=E|\n(E)=e|\n(I)=i|\n(M)=m|\n(N)=n|\n"
            "(\xD3)=O|\n(O)=o|\n#(S)#=z|\n(S)=s|\n(T)=t|\n(U)=u|\n(V)=v|\n(L)=l|\n(P)=p|\n");
  dir.Write("teste.exc", "");
  dir.Write("teste.abr", "SRA = senhora\n");
  dir.Write("teste.pro",
            "[DURA\xC7\xC3O]\n"
            "a=90\ne=85\nE=95\ni=75\no=85\nO=95\nu=75\nk=80\ns=95\nz=80\nd=60\nv=65\nb=60\n"
            "n=65\nm=65\nt=70\nl=60\np=80\n_,=150\n_.=200\n__=250\n"
            "[CHAVES]\n"
            "[PROS\xD3"
            "DIA]\nHERTZ=110\nTABHERTZ=70,75,80,85,90,100,105,110,120,130\n");
  fs::copy_file(fs::path(BuildDir()) / "data/qelmar/zuvratts/portug.dfn", dir / "teste.dfn",
                fs::copy_options::overwrite_existing);
}

struct Sound {
  std::string header;
  std::vector<int16_t> samples;
};

Sound ReadSound(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  Sound s;
  s.header = bytes.substr(0, 44);
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    s.samples.push_back(static_cast<int16_t>(Le16(bytes, i)));
  }
  return s;
}

class WavCommand : public ::testing::Test {
 protected:
  void SetUp() override { WriteLanguage(dir_); }

  // The shipped Windows folder (its registry names the database) and data root.
  ProgramResult Run(const std::vector<std::string>& args) {
    return RunProgram(
        "zelbar", args,
        {{"ZELBAR_WINDIR", BuildDir() + "/data/windows"}, {"ZELBAR_DATA", BuildDir() + "/data"}});
  }
  std::vector<std::string> VoiceArgs(std::vector<std::string> rest) {
    std::vector<std::string> args = {"wav", "--data", dir_.path().string(), "--base", "teste"};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
  }
  // Milliseconds and phoneme lines of the text's phoneme lines, as zelbar pho
  // times them (at factor 1).
  std::pair<int, int> PhoDuration(const std::string& text) {
    const ProgramResult r = Run({"pho", "--data", dir_.path().string(), "--base", "teste", text});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::istringstream lines(r.out);
    int ms = 0, phonemes = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] == ';') continue;
      std::istringstream fields(line);
      std::string symbol;
      int duration = 0;
      fields >> symbol >> duration;
      ms += duration;
      ++phonemes;
    }
    return {ms, phonemes};
  }

  TempFolder dir_;
};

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
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  dir_.Write("sparse", good);
  fs::resize_file(dir_ / "sparse", uint64_t{2} << 30);  // 2 GiB, sparse
  dir_.Write("short", good.substr(0, good.size() / 2));
  dir_.Write("magic", "XXXXXXXX" + good.substr(8));
  const fs::path out = dir_ / "x.wav";
  for (const fs::path& db : {dir_ / "fifo", fs::path("/dev/zero"), dir_ / "folder", dir_ / "sparse",
                             dir_ / "short", dir_ / "magic"}) {
    const ProgramResult r = Run(VoiceArgs({"--db", db.string(), out.string(), "casa"}));
    EXPECT_EQ(r.exit_code, 1) << db;
    EXPECT_NE(r.err.find("zelbar wav: the engine cannot start with the database " + db.string()),
              std::string::npos)
        << db << ": " << r.err;
    EXPECT_FALSE(fs::exists(out)) << db;
  }
}

TEST_F(WavCommand, FileNamesReachTheFileSystemByteForByte) {
  // "\xFF" is no UTF-8; read as Windows-1252 it would be "\xC3\xBF" in UTF-8.
  const fs::path out = dir_ / "x\xFF.wav";
  const ProgramResult r = Run(VoiceArgs({out.string(), "casa"}));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_GT(ReadSound(out).samples.size(), 1000u);
  EXPECT_FALSE(fs::exists(dir_ / "x\xC3\xBF.wav"));

  // The engine is given its files by their Windows names, which cannot
  // hold such a name: it is refused, and nothing is written.
  const fs::path folder = dir_ / "d\xFF";
  fs::create_directory(folder);
  for (const char* name : {"teste.nrl", "teste.exc", "teste.abr", "teste.pro", "teste.dfn"}) {
    fs::copy_file(dir_ / name, folder / name);
  }
  fs::copy_file(fs::path(BuildDir()) / "data/qelmar/zuvratts/br4", dir_ / "b\xFF");
  const fs::path other = dir_ / "y.wav";
  const std::vector<std::vector<std::string>> refused = {
      {"wav", "--data", folder.string(), "--base", "teste", other.string(), "casa"},
      VoiceArgs({"--db", (dir_ / "b\xFF").string(), other.string(), "casa"}),
  };
  for (const auto& args : refused) {
    const ProgramResult no = Run(args);
    EXPECT_EQ(no.exit_code, 1) << args[2];
    EXPECT_NE(no.err.find("cannot be given this name"), std::string::npos) << no.err;
    EXPECT_FALSE(fs::exists(other));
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
  for (const auto& args : cases) {
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.exit_code, 2) << args.back();
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists("x.wav"));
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
