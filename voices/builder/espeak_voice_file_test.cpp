/*
 * Tests the voice file name rules on their own, then real loading through libespeak-ng. The name
 * tests need no running library, while the load tests initialise it inside testing::InOwnProcess
 * so that its global state stays out of the test process. Files are prepared before the child
 * runs, and the lambda hands back an empty string or a description of what failed. Loading changes
 * the current folder for a moment, so both load tests also compare it with the one noted
 * beforehand.
 */
#include "voices/builder/espeak_voice_file.h"

#include <espeak-ng/speak_lib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "tests/temp_folder.h"
#include "voices/espeak_testing.h"

namespace zb::voices {
namespace {

namespace fs = std::filesystem;

TEST(EspeakVoiceFile, ShortPlainLowercaseNamesPass) {
  EXPECT_EQ(EspeakVoiceFileNameProblem("zbflat"), "");
  EXPECT_EQ(EspeakVoiceFileNameProblem("ptbrflat"), "");
  EXPECT_EQ(EspeakVoiceFileNameProblem("pt_br_119"), "");
  // 39 bytes is the longest name allowed; the 40 bytes in the next test are one too many.
  EXPECT_EQ(EspeakVoiceFileNameProblem(std::string(39, 'a')), "");
}

TEST(EspeakVoiceFile, NamesEspeakWouldChangeAreRefusedWithTheReason) {
  EXPECT_NE(EspeakVoiceFileNameProblem(""), "");
  // Where a word is searched for, the test pins which rule refused the name and not merely that
  // one did.
  EXPECT_NE(EspeakVoiceFileNameProblem(std::string(40, 'a')).find("longer"), std::string::npos);
  EXPECT_NE(EspeakVoiceFileNameProblem("zbFlat").find("capital"), std::string::npos);
  EXPECT_NE(EspeakVoiceFileNameProblem("ZBFLAT").find("capital"), std::string::npos);
  EXPECT_NE(EspeakVoiceFileNameProblem("zb+flat").find("+"), std::string::npos);
  EXPECT_NE(EspeakVoiceFileNameProblem("zb flat"), "");
  // Folder parts are refused through their characters: "." stops this name and "/" the next one.
  EXPECT_NE(EspeakVoiceFileNameProblem("./zbflat"), "");
  EXPECT_NE(EspeakVoiceFileNameProblem("/tmp/zbflat"), "");
  // The two bytes are "á" in UTF-8; both lie outside ASCII, so the character check refuses the
  // first of them.
  EXPECT_NE(EspeakVoiceFileNameProblem("zbfl\xC3\xA1t"), "");
  // Digits are allowed further on, so this name passes the character loop and fails only the check
  // of its first letter.
  EXPECT_NE(EspeakVoiceFileNameProblem("1zbflat").find("start"), std::string::npos);
}

// Starts espeak-ng in the child process of InOwnProcess; empty when it did.
std::string StartEspeak() {
  // espeak_Initialize returns the sample rate on success, so zero or less means failure.
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) <= 0)
    return "espeak-ng did not start";
  return {};
}

TEST(EspeakVoiceFileLoad, AVoiceFileInAHostileFolderLoadsAndTheCurrentFolderStays) {
  zb::testing::TempFolder temp;
  const fs::path folder = testing::HostileFolder(temp.path());
  fs::create_directories(folder);
  std::ofstream(folder / "zbvoice") << "name zbvoice\nlanguage pt-br\nflutter 0\n";
  const fs::path before = fs::current_path();
  EXPECT_EQ(testing::InOwnProcess([&]() -> std::string {
              if (std::string e = StartEspeak(); !e.empty()) return e;
              if (Status s = LoadEspeakVoiceFile(folder, "zbvoice"); !s) return s.error();
              if (fs::current_path() != before) return "now in " + fs::current_path().string();
              const espeak_VOICE* voice = espeak_GetCurrentVoice();
              if (voice == nullptr || voice->identifier == nullptr) return "no current voice";
              // The identifier equals the bare file name, which shows that espeak-ng received it
              // unchanged and without any folder.
              if (std::string(voice->identifier) != "zbvoice")
                return std::string("the current voice is ") + voice->identifier;
              espeak_Terminate();
              return {};
            }),
            "");
}

TEST(EspeakVoiceFileLoad, FailuresSayWhatAndLeaveTheCurrentFolder) {
  zb::testing::TempFolder temp;
  const fs::path folder = testing::HostileFolder(temp.path());
  fs::create_directories(folder);
  // This file exists, so the expected complaint about the capital cannot be mistaken for a missing
  // file.
  std::ofstream(folder / "Capital") << "language pt-br\n";
  std::ofstream(folder / "empty");  // espeak-ng takes no empty voice file
  const fs::path before = fs::current_path();
  EXPECT_EQ(testing::InOwnProcess([&]() -> std::string {
              if (std::string e = StartEspeak(); !e.empty()) return e;
              std::string problems;
              // Adds to problems instead of returning at the first mismatch, so one run reports on
              // all three names.
              const auto expect = [&](std::string_view name, std::string_view part) {
                const std::string e = LoadEspeakVoiceFile(folder, name).error();
                if (e.find(part) == std::string::npos)
                  problems +=
                      std::string(name) + ": \"" + e + "\" says no \"" + std::string(part) + "\"; ";
                // "missing" and "Capital" are refused before the folder is entered. "empty" fails
                // inside espeak-ng, so it is the case that shows the folder is restored after a
                // failed load.
                if (fs::current_path() != before)
                  problems += std::string(name) + ": now in " + fs::current_path().string() + "; ";
              };
              expect("missing", "no voice file");
              expect("Capital", "capital");
              expect("empty", "cannot load");
              espeak_Terminate();
              return problems;
            }),
            "");
}

}  // namespace
}  // namespace zb::voices
