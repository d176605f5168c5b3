// Test support for the commands that run the engine's stages: a small test
// voice written to a temporary folder, and zelbar run on it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/program_runner.h"

namespace zb::testing {

class VoiceCommandFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("zb_voice_command_" + std::to_string(::getpid()) + "_" + info->test_suite_name() +
               "_" + info->name());
    std::filesystem::create_directories(folder_ / "empty_root");
    WriteVoice();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Contents are Windows-1252, as a voice's files are.
  void Write(const std::string& name, const std::string& cp1252) {
    std::ofstream(folder_ / name, std::ios::binary) << cp1252;
  }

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
    std::vector<std::string> all = {command, "--data", folder_.string(), "--base", base};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram("zelbar", all, {{"ZELBAR_DATA", (folder_ / "empty_root").string()}});
  }

  // The lines a run printed, without the last line end.
  static std::vector<std::string> LinesOf(const std::string& out) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = out.find('\n'); end != std::string::npos; end = out.find('\n', start)) {
      lines.push_back(out.substr(start, end - start));
      start = end + 1;
    }
    if (start < out.size()) lines.push_back(out.substr(start));
    return lines;
  }

  std::filesystem::path folder_;
};

}  // namespace zb::testing
