// The fixture of zelbar wav's tests: a small Portuguese voice's language
// files in a folder of the test's own, the built database, and the sound a
// run wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {

namespace fs = std::filesystem;

inline uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
inline uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// The language files of a small Portuguese voice over the real phoneme set,
// with the diphone list of the built database.
inline void WriteLanguage(const TempFolder& dir) {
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

inline Sound ReadSound(const fs::path& file) {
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

  // The shipped Windows folder (its registry names the database) and data
  // root; working_folder, when given, is the folder zelbar starts in.
  ProgramResult Run(const std::vector<std::string>& args, const std::string& working_folder = "") {
    return RunProgram(
        "zelbar", args,
        {{"ZELBAR_WINDIR", BuildDir() + "/data/windows"}, {"ZELBAR_DATA", BuildDir() + "/data"}},
        "", working_folder);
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

}  // namespace zb::testing
