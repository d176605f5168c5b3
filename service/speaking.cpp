#include "service/speaking.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/random_draw.h"
#include "base/text_stream.h"
#include "console_link/console_link.h"
#include "diphone/synthesizer.h"
#include "diphone/translate.h"
#include "reading/lists.h"
#include "reading/reading.h"
#include "service/startup.h"
#include "sound/wav_header.h"
#include "sound/wav_player.h"
#include "speech/engine.h"
#include "speech/recorded_voice.h"
#include "speech/settings.h"
#include "speech/waits.h"

namespace zb {
namespace {

constexpr size_t kClickSamples = 256;
constexpr size_t kClickBurst = 64;
constexpr size_t kToneSamples = 512;
constexpr size_t kMaxTranslatedRun = 999;
constexpr size_t kSpelledNumberLength = 7;
constexpr uint32_t kRate = 11025;

struct SpeakingState {
  // The header never changes; SpeakingInitialise fills the samples.
  SpeakingState() { MakeWaveHeader(click, kClickSamples, kRate, 8, 1); }

  std::array<uint8_t, kWaveHeaderSize + kClickSamples> click{};
};

SpeakingState& State() {
  static SpeakingState state;
  return state;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Letters: A-Z, a-z and every byte from 128 up; word characters add the
// blank.
bool IsLetter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 128;
}

bool IsWordCharacter(char c) {
  return c == ' ' || IsLetter(c);
}

// The end tone: the 8-sample triangle 128 112 96 80 64 80 96 112, 64 times,
// ending on silence.
std::array<uint8_t, kWaveHeaderSize + kToneSamples> EndToneImage() {
  static constexpr uint8_t kPattern[8] = {128, 112, 96, 80, 64, 80, 96, 112};
  std::array<uint8_t, kWaveHeaderSize + kToneSamples> image{};
  for (size_t i = 0; i < kToneSamples; ++i) image[kWaveHeaderSize + i] = kPattern[i % 8];
  image.back() = 128;
  MakeWaveHeader(image, kToneSamples, kRate, 8, 1);
  return image;
}

// Speaks a number of up to six digits from its recorded words; a longer
// one, or digits with hyphens, character by character.
void SpeakNumber(const std::string& run) {
  if (run.find('-') != std::string::npos || run.size() >= kSpelledNumberLength) {
    return SpellText(run);
  }
  uint64_t n = 0;
  for (const char c : run) n = n * 10 + static_cast<uint64_t>(c - '0');
  PlayWordList(RecordedNumberWords(n));
}

// The translator takes at most 999 characters at a time. A longer run goes
// in further pieces, each ending after a blank where there is one, so that
// no word is cut and nothing of a long paragraph is lost.
void SpeakLetterRun(const std::string& run) {
  if (UpperCaseLatin1(run) == "WWW") return SpellText(run);
  std::string_view rest(run);
  while (!rest.empty()) {
    size_t n = std::min(rest.size(), kMaxTranslatedRun);
    if (n < rest.size()) {
      const size_t blank = rest.substr(0, n).rfind(' ');
      if (blank != std::string_view::npos && blank > 0) n = blank + 1;
    }
    diphone::SpeakUnits(diphone::TranslateToUnits(rest.substr(0, n)));
    rest.remove_prefix(n);
    if (Console().KeyWaiting()) return;
  }
}

// Line ends and tabs separate words and say nothing; unlike symbols they
// never count towards a repeat, so the lines of a long text give no clicks.
bool IsLayoutCharacter(char c) {
  return c == '\t' || c == '\n' || c == '\r';
}

bool ReadingLayerOn() {
  const std::string value = ReadSetting("TRADUTOR", "LEITURA");
  return !value.empty() && (value[0] == 'S' || value[0] == 's');
}

// The longest run from the front whose characters pass the test, taken out
// of the text.
template <typename Test>
std::string TakeRun(std::string& text, Test test) {
  size_t n = 0;
  while (n < text.size() && test(text[n])) ++n;
  std::string run = text.substr(0, n);
  text.erase(0, n);
  return run;
}

void SpeakWithEngine(std::string_view text) {
  WaitWhileSpeechBusy();
  if (Console().KeyWaiting()) return;
  SpeechEngineSpeak(text);
  SetEnginePending(true);
}

}  // namespace

void SpeakingInitialise() {
  SpeakingState& s = State();
  // Drawn before the generator is seeded: the same burst in every run.
  for (size_t i = 0; i < kClickSamples; ++i) {
    s.click[kWaveHeaderSize + i] =
        static_cast<uint8_t>(i < kClickBurst ? 128 + RandomDraw(60) : 128);
  }
}

std::string TextForVoice(std::string_view text) {
  if (!ReadingLayerOn()) return std::string(text);
  return reading::ReadAsSpoken(text, reading::ShippedReadingLists());
}

void SpeakText(std::string_view text) {
  const std::string spoken = TextForVoice(text);
  if (EngineActive()) return SpeakWithEngine(spoken);

  std::string copy = spoken + " ";
  SetStopRequested(false);
  char last_symbol = ' ';
  int repeat_count = 0;
  while (!copy.empty() && !StopRequested()) {
    if (Console().KeyWaiting()) {
      StopSpeech();
      return;
    }
    // Every leading zero of a number is a "zero" of its own.
    while (!copy.empty() && copy.front() == '0') {
      PlayWordSound("_zero");
      copy.erase(0, 1);
    }
    if (copy.empty()) break;
    const char first = copy.front();
    if (first >= '1' && first <= '9') {
      SpeakNumber(TakeRun(copy, [](char c) { return IsDigit(c) || c == '-'; }));
      continue;
    }
    if (IsWordCharacter(first)) {
      SpeakLetterRun(TakeRun(copy, IsWordCharacter));
      // A hyphenated word goes on as the next run.
      if (copy.size() >= 2 && copy[0] == '-' && IsLetter(copy[1])) copy.erase(0, 1);
      continue;
    }

    if (IsLayoutCharacter(first)) {
      copy.erase(0, 1);
      continue;
    }

    // A symbol. Only symbols count towards a repeat or reset it; from the
    // fifth in a row on, a click is heard and the symbol taken as a blank.
    char c = first;
    if (c == last_symbol) {
      if (++repeat_count > 3) {
        PlayRepeatClick();
        c = ' ';
      }
    } else {
      repeat_count = 0;
      last_symbol = c;
    }
    if (copy.front() == '-') {
      // Looks at the text, not at c: it runs after a click too.
      const char next = copy.size() > 2 ? copy[1] : ' ';
      if (next == ' ' || next == '-') {
        PunctuationPause(copy);
      } else if (IsDigit(next)) {
        PlayWordSound("_MENOS");
      } else {
        PlayLetterSound('-');
      }
    } else if (copy.starts_with("://")) {
      // The colon is named without its pause; the slashes follow as symbols.
      SpellText(copy.substr(0, 1));
    } else {
      switch (c) {
        case '\t':
        case ' ':
          break;
        case '(':
        case ')':
        case ',':
        case '.':
        case ':':
        case ';':
          PunctuationPause(copy);
          break;
        default:
          if (!Console().KeyWaiting()) PlayLetterSound(static_cast<uint8_t>(c));
          break;
      }
    }
    copy.erase(0, 1);
  }
}

void WriteAndSpeak(std::string_view text) {
  TextOutput& out = StandardOutput();
  out.Write(text);
  out.Flush();
  SpeakText(text);
}

void WriteLnAndSpeak(std::string_view text) {
  WriteAndSpeak(text);
  StandardOutput().WriteLn();
}

void SpellText(std::string_view text) {
  for (const char c : text) {
    if (Console().KeyWaiting()) return;
    PlayLetterSound(static_cast<uint8_t>(c));
  }
}

void PunctuationPause(std::string_view text) {
  if (text.empty() || Console().KeyWaiting()) return;
  WaitWhileSpeechBusy();
  const char mark = text.front();
  PlayLetterSound(static_cast<uint8_t>(mark));
  const bool blank_follows = text.size() >= 2 && text[1] == ' ';
  const PunctuationPauses& pauses = SpeechPauses();
  switch (mark) {
    case '(':
    case ')':
    case ':':
    case ';':
      PauseMs(pauses.colon);
      break;
    case ',':
    case '-':
      if (blank_follows) PauseMs(pauses.comma);
      break;
    case '.':
      if (blank_follows) PauseMs(pauses.full_stop);
      break;
    default:
      break;
  }
}

void PauseMs(int32_t ms) {
  // A waiting key lets the remaining steps pass without delay.
  for (int32_t n = ms / 50; n > 0; --n) {
    if (!Console().KeyWaiting()) Console().Delay(50);
  }
}

std::string UpperCaseLatin1(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') c = static_cast<char>(b - 32);
    if (b >= 224) c = static_cast<char>(b - 32);
  }
  return upper;
}

void PlayRepeatClick() {
  PlayWaveAndWait(State().click);
}

void PlayEndTone() {
  WaitPendingSpeech();
  while (Console().KeyWaiting()) Console().ReadKey();
  static const auto tone = EndToneImage();
  PlayWaveAndWait(tone);
}

void SpeechShutdown() {
  WaitWhileSpeechBusy();
  StopSpeech();
  if (EngineActive()) {
    SpeechEngineFinish();
    SetEngineActive(false);
  }
  diphone::DiphoneSynthFinish();
}

}  // namespace zb
