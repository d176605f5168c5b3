/*
 * Plays letters, words and whole numbers from WAV files in folders that have to be set beforehand
 * and are shared by the whole process. A number is first turned into words by RecordedNumberWords;
 * PlayWordList then maps each word to a file and gathers the samples in one buffer, so that the
 * words sound without gaps. Playing waits for pending speech first, so sounds follow one another
 * instead of overlapping.
 */
#include "speech/recorded_voice.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/system/files.h"
#include "sound/wav_header.h"
#include "sound/wav_player.h"
#include "speech/waits.h"

namespace zb {
namespace {

constexpr size_t kWordListSamples = 30000;

struct Folders {
  std::string letters;
  std::string dirletras;
  std::string words;
};

Folders& State() {
  static Folders folders;
  return folders;
}

// An empty folder stays empty; a lone backslash would point at the root of the drive.
std::string WithBackslash(std::string_view folder) {
  std::string text(folder);
  if (!text.empty() && text.back() != '\\') text += '\\';
  return text;
}

constexpr std::array<const char*, 10> kUnits = {"",      "um",   "dois", "tres", "quatro",
                                                "cinco", "seis", "sete", "oito", "nove"};
constexpr std::array<const char*, 10> kTeens = {"dez",      "onze",    "doze",      "treze",
                                                "quatorze", "quinze",  "dezesseis", "dezessete",
                                                "dezoito",  "dezenove"};
constexpr std::array<const char*, 10> kTens = {"",         "",          "vinte",    "trinta",
                                               "quarenta", "cinquenta", "sessenta", "setenta",
                                               "oitenta",  "noventa"};
constexpr std::array<const char*, 10> kHundreds = {
    "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// Scale words of groups 1 to 4 (10^12 down to 10^3): singular, plural.
constexpr std::array<std::array<const char*, 2>, 4> kScales = {{
    {"trilh\343o ", "trilh\365es "},
    {"bilh\343o ", "bilh\365es "},
    {"milh\343o ", "milh\365es "},
    {"mil ", "mil "},
}};

// Takes the three decimal digits of a group, each 0 to 9, as they index the tables. A tens digit
// of 1 uses up the units digit as well: 1, 1, 7 gives "cento e dezessete". Exactly 100 is "cem",
// while 101 is "cento e um".
std::string GroupWords(int h, int t, int u) {
  if (h == 0 && t == 0 && u == 0) return {};
  if (h == 1 && t == 0 && u == 0) return "cem";
  std::string words;
  if (h != 0) {
    words += kHundreds[h];
    if (t != 0 || u != 0) words += " e ";
  }
  if (t == 1) {
    words += kTeens[u];
  } else {
    if (t != 0) {
      words += kTens[t];
      if (u != 0) words += " e ";
    }
    if (u != 0) words += kUnits[u];
  }
  return words;
}

// The first kWaveHeaderSize bytes of the buffer are reserved for the header written here; fill
// counts only the sample bytes after it. The recordings' own headers are not consulted, so their
// samples are played as 11025 Hz, 8 bit, mono.
void PlayBuffer(std::vector<uint8_t>& buffer, size_t fill) {
  MakeWaveHeader(buffer, static_cast<uint32_t>(fill), 11025, 8, 1);
  // Limited to the filled part, as samples of an earlier, longer fill may still follow it.
  PlayWaveAndWait(std::span(buffer.data(), kWaveHeaderSize + fill));
  WaitWhileSpeechBusy();
}

}  // namespace

void SetLetterFolder(std::string_view folder) {
  State().letters = WithBackslash(folder);
}

const std::string& LetterFolder() {
  return State().letters;
}

void SetRecordedWordFolders(std::string_view dirletras_folder, std::string_view word_folder) {
  State().dirletras = WithBackslash(dirletras_folder);
  State().words = WithBackslash(word_folder);
}

void PlayLetterSound(uint8_t code) {
  WaitPendingSpeech();
  PlayWaveFile(State().letters + "_" + std::to_string(code) + ".wav");
}

void PlayWordSound(std::string_view name) {
  WaitPendingSpeech();
  const std::string& folder =
      (!name.empty() && name.front() == '_') ? State().dirletras : State().words;
  PlayWaveFile(folder + std::string(name) + ".wav");
}

void PlayWaveAndWait(std::span<const uint8_t> image) {
  WaitPendingSpeech();
  PlayWaveImage(image);
  WaitWhileSpeechBusy();
}

std::string RecordedNumberWords(uint64_t n) {
  if (n == 0) return "zero";
  // Fourteen zeros and at least one digit make 15 or more characters, so the cut below always has
  // enough: 1234 becomes 000 000 000 001 234.
  std::string digits = "00000000000000" + std::to_string(n);
  digits = digits.substr(digits.size() - 15);
  std::array<std::string, 5> groups;
  for (size_t g = 0; g < 5; ++g) {
    const int h = digits[3 * g] - '0', t = digits[3 * g + 1] - '0', u = digits[3 * g + 2] - '0';
    groups[g] = GroupWords(h, t, u);
    if (g < 4 && !groups[g].empty()) {
      const bool one = h == 0 && t == 0 && u == 1;
      groups[g] += std::string(" ") + kScales[g][one ? 0 : 1];
    }
  }
  // The last group that has words is joined with "e ", the earlier ones only by their trailing
  // blanks: 1001000 gives "um milhão e um mil ".
  size_t last = 4;
  while (last > 0 && groups[last].empty()) --last;
  if (groups[last].empty()) last = 4;
  std::string result;
  for (size_t g = 0; g < last; ++g) result += groups[g];
  if (!groups[last].empty()) {
    if (!result.empty()) result += "e ";
    result += groups[last];
  }
  // One thousand is said "mil"; "um milhão" keeps its "um".
  if (result.rfind("um mil", 0) == 0 && result.rfind("um milh", 0) != 0) result.erase(0, 3);
  return result;
}

std::string NumberWordFileName(std::string_view word) {
  std::string name(word);
  // Done before the cut, since "dezesseis" and "dezessete" would both end up as "_dezesse".
  if (const size_t at = name.find("dezessete"); at != std::string::npos) {
    name.replace(at, 9, "dezeset");
  }
  for (char& c : name) {
    if (c == '\xE3') c = 'a';
    if (c == '\xF5') c = 'o';
  }
  // The underscore counts towards the eight, which leaves seven letters of the word.
  name = ("_" + name).substr(0, 8);
  return name + ".wav";
}

void PlayWordList(std::string_view words) {
  std::vector<uint8_t> buffer(kWaveHeaderSize + kWordListSamples);
  size_t fill = 0;
  // The added blank ends the last word too, so the search for a blank always finds one; the "*"
  // marks where to stop.
  const std::string text = std::string(words) + " *";
  const size_t end_mark = text.size() - 1;
  size_t at = 0;
  for (;;) {
    while (at < end_mark && text[at] == ' ') ++at;
    if (at >= end_mark) break;
    size_t stop = text.find(' ', at);
    const std::string word = text.substr(at, stop - at);
    at = stop;
    auto file = platform::InputFile::Open(State().letters + NumberWordFileName(word));
    if (!file || file->Size() < kWaveHeaderSize) continue;
    const size_t samples =
        static_cast<size_t>(std::min<uint64_t>(file->Size() - kWaveHeaderSize, kWordListSamples));
    // A recording is capped at 30000 bytes, so it fits once the buffer is emptied, and a flush
    // here never has a fill of 0. With 20000 gathered and 15000 to come, the 20000 are played
    // first.
    if (fill + samples > kWordListSamples) {
      PlayBuffer(buffer, fill);
      fill = 0;
    }
    if (!file->SeekTo(kWaveHeaderSize)) continue;
    // Advances by what was really read, so a file that shrank after its size was taken leaves no
    // gap.
    fill += file->Read(std::span(buffer.data() + kWaveHeaderSize + fill, samples));
  }
  if (fill != 0) PlayBuffer(buffer, fill);
}

}  // namespace zb
