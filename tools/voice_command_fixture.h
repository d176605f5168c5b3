// Test support for the commands that run the engine's stages: a small test
// voice written to a temporary folder, and zelbar run on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {

class VoiceCommandFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "empty_root");
    WriteVoice();
  }

  // Contents are Windows-1252, as a voice's files are.
  void Write(const std::string& name, const std::string& cp1252) { folder_.Write(name, cp1252); }

  void WriteVoice() {
    Write("teste.abr", "SR = senhor\n");
    Write("teste.pro",
          "[DURA\xC7\xC3O]\na=80\n_,=200\n__=300\n"
          "[CHAVES]\nmundo=SB\n"
          "[PROS\xD3"
          "DIA]\nHERTZ=200\nTABHERTZ=50,60,70,80,90,100,110,120,130,140\n"
          "--||=?22\n|SB|=471\n");
    Write("teste.nrl",
          "; rules of the test voice\n"
          "(O)%=u|\n(O)=o|\n(L)=l|\n(\xC1)=a|\n(\xD4)=o|\n(G)=g|\n(A)=a|\n(M)=m|\n(UN)=w|\n(U)=u|"
          "\n(N)=n|\n"
          "(D)=d|\n(R)%=r2|\n(R)=r|\n(S)=s|\n(E)=e|\n(I)=i|\n(V)=v|\n(H)=|\n(C)=k|\n");
    Write("teste.exc", "SENHOR=SENH\xD4R\n");
    // Every pair of the voice's phonemes except l-a.
    const char* phonemes[] = {"_", "o", "l", "a", "m", "w", "d", "u", "s", "e", "n", "r2", "r"};
    std::string diphones = "; diphones of the test voice\n";
    for (const char* first : phonemes) {
      for (const char* second : phonemes) {
        if (std::string(first) + "-" + second != "l-a") {
          diphones += std::string(first) + " " + second + " 0 0\n";
        }
      }
    }
    Write("teste.dfn", diphones);
  }

  // zelbar COMMAND --data FOLDER --base teste ARGS; the data root points at
  // an empty folder, so no installed voice is seen.
  ProgramResult Run(const std::string& command, const std::vector<std::string>& args,
                    const std::string& base = "teste") {
    std::vector<std::string> all = {command, "--data", folder_.path().string(), "--base", base};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram("zelbar", all, {{"ZELBAR_DATA", (folder_ / "empty_root").string()}});
  }

  TempFolder folder_;
};

}  // namespace zb::testing
