/*
 * Text passes through normalising, tokenising, intonation and transcription, and the resulting
 * phoneme lines are reduced to bare phones plus one stress index. Open comes before Read, which
 * hands the loaded data to those stages.
 */
#include "voices/report/engine_reading.h"

#include "base/text.h"
#include "tts/normalise.h"

namespace zb::report {
namespace {

constexpr char kStressMark = '>';
constexpr char kUnstressedMark = '\xA8';  // ¨

}  // namespace

bool EngineReader::Open(const std::filesystem::path& folder, const std::string& base) {
  const auto file = [&](const char* extension) { return folder / (base + extension); };
  // Loading stops at the first failure, leaving the later members untouched.
  return pronunciation_.LoadPronunciationData(file(".nrl"), file(".exc")) &&
         abbreviations_.LoadAbbreviations(file(".abr")) && prosody_.LoadProsody(file(".pro"));
}

Reading EngineReader::Read(const std::string& text) const {
  const tts::TokenList tokens =
      tts::TokeniseForProsody(tts::NormaliseText(text, abbreviations_), prosody_);
  const tts::CodedTokenList coded = tts::AssignIntonation(tokens, prosody_, true);
  Reading reading = ReadingOfPhonemeLines(tts::TranscribeTokens(coded, pronunciation_));
  for (std::string& phone : reading.phones) {
    if (phone == "s2") phone = "s";
  }
  return reading;
}

Reading ReadingOfPhonemeLines(const tts::PhonemeList& lines) {
  Reading reading;
  for (std::string line : lines) {
    if (line.empty() || line[0] == ';' || line[0] == '_') continue;
    bool stressed = false;
    while (!line.empty() && (line[0] == kStressMark || line[0] == kUnstressedMark)) {
      // Marks may be stacked in either order: "¨>a" gives a stressed "a".
      stressed = stressed || line[0] == kStressMark;
      line.erase(0, 1);
    }
    if (line.empty()) continue;
    // Taken before the push, the index names the phone about to be added. Later marks don't move
    // it: ">k", "a", ">s" give 0.
    if (stressed && reading.stressed < 0)
      reading.stressed = static_cast<int>(reading.phones.size());
    reading.phones.push_back(line);
  }
  return reading;
}

}  // namespace zb::report
