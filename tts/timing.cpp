#include "tts/timing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/text.h"
#include "tts/letters.h"
#include "tts/voice_file.h"

namespace zb::tts {
namespace {

constexpr char kStressMark = '>';
// Percent of the base duration from the stress mark to the end of a word.
constexpr int kStressedPercent = 145;

bool IsNameCharacter(char c) {
  return c == '2' || c == '@' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "first-second" of a diphone-list line (already trimmed).
std::string DiphoneName(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsNameCharacter(line[i])) ++i;
  const std::string_view first = line.substr(0, i);
  if (i < line.size()) ++i;  // the separator after the first name
  while (i < line.size() && !IsNameCharacter(line[i])) ++i;
  const size_t start = i;
  while (i < line.size() && IsNameCharacter(line[i])) ++i;
  return std::string(first) + "-" + std::string(line.substr(start, i - start));
}

bool LessIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(AsciiUpper(x)) < static_cast<unsigned char>(AsciiUpper(y));
  });
}

// A phrase's last syllable is said slower, as a speaker does before a
// pause: its vowel by this percent, its consonants by less.
constexpr int kFinalVowelPercent = 140;
constexpr int kFinalConsonantPercent = 120;

// The phoneme a line names without its stress marks.
std::string_view PhonemeOf(std::string_view line) {
  if (!line.empty() && line[0] == kStressMark) line.remove_prefix(1);
  if (!line.empty() && line[0] == kUnstressedMark) line.remove_prefix(1);
  return line;
}

bool IsMarkerOrWordEnd(std::string_view line) {
  return line.empty() || line[0] == ';';
}

bool IsVowel(std::string_view phoneme) {
  static constexpr std::string_view kVowels[] = {"a",  "e",   "E",   "i",   "o",  "O",  "u",
                                                 "@",  "I",   "U",   "an",  "en", "in", "on",
                                                 "un", "anw", "anj", "enj", "onj"};
  return std::find(std::begin(kVowels), std::end(kVowels), phoneme) != std::end(kVowels);
}

// The onset of a syllable may be two consonants: a stop or f, v before r or l.
bool StartsACluster(std::string_view phoneme) {
  static constexpr std::string_view kFirst[] = {"p", "b", "t", "d", "k", "g", "f", "v"};
  return std::find(std::begin(kFirst), std::end(kFirst), phoneme) != std::end(kFirst);
}

// The percent each line's duration is lengthened by: the last syllable of
// the word before a pause (its vowel, the phonemes after it and the onset
// before it) is lengthened, every other line keeps 100.
std::vector<int> PhraseFinalPercents(const PhonemeList& lines) {
  std::vector<int> percent(lines.size(), 100);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsMarkerOrWordEnd(lines[i]) || !PhonemeOf(lines[i]).starts_with('_')) continue;
    // Back over markers and word ends to the word before the pause.
    size_t end = i;
    while (end > 0 && IsMarkerOrWordEnd(lines[end - 1])) --end;
    // Its phoneme lines, back to its start or to another pause.
    size_t begin = end;
    while (begin > 0 && !IsMarkerOrWordEnd(lines[begin - 1]) &&
           !PhonemeOf(lines[begin - 1]).starts_with('_')) {
      --begin;
    }
    size_t vowel = end;
    for (size_t j = end; j-- > begin;) {
      if (IsVowel(PhonemeOf(lines[j]))) {
        vowel = j;
        break;
      }
    }
    if (vowel == end) continue;  // no vowel: nothing to lengthen
    percent[vowel] = kFinalVowelPercent;
    for (size_t j = vowel + 1; j < end; ++j) percent[j] = kFinalConsonantPercent;
    // The onset: the consonant before the vowel (a line of marks alone is
    // passed over), and a stop or f, v before an r or l.
    size_t onset = vowel;
    while (onset > begin && PhonemeOf(lines[onset - 1]).empty()) --onset;
    if (onset == begin || IsVowel(PhonemeOf(lines[onset - 1]))) continue;
    --onset;
    percent[onset] = kFinalConsonantPercent;
    const std::string_view c = PhonemeOf(lines[onset]);
    if ((c == "r" || c == "l") && onset > begin && StartsACluster(PhonemeOf(lines[onset - 1])))
      percent[onset - 1] = kFinalConsonantPercent;
  }
  return percent;
}

std::string Register(std::string_view phoneme) {
  return std::string(phoneme.substr(0, PhonemeTiming::kMaxPhonemeLength));
}

// What one call keeps from line to line.
struct WordTiming {
  int percent = 100;
  std::string code = "555";
  int state = 0;  // 0 start of word, 1 first target set, 2 stress mark seen, 3 stress target set
  size_t length = 0;
};

// The pitch target of a phoneme line, "position frequency", or the empty
// text; moves the word's state on.
std::string PitchPoints(WordTiming& word, bool last_of_word, const ProsodySettings& prosody,
                        double pitchFactor) {
  size_t digit = 0;
  int position = 0;
  switch (word.state) {
    case 0:
      digit = 0, position = 50, word.state = 1;
      break;
    case 2:
      digit = 1, position = 80, word.state = 3;
      break;
    case 3:
      if (!last_of_word) return {};
      digit = 2, position = 50;
      break;
    default:
      return {};
  }
  const char c = word.code[digit];
  if (!IsDigit(c)) return {};  // no level for this code character
  const int level = prosody.pitch_levels()[c - '0'];
  if (level == 0) return {};
  const double hertz = static_cast<double>(level) * pitchFactor * prosody.hertz();
  const int64_t frequency = static_cast<int64_t>(std::trunc(hertz)) / 100;
  return std::to_string(position) + " " + std::to_string(frequency);
}

}  // namespace

int PhonemeDuration(std::string_view phoneme, const ProsodySettings& prosody) {
  for (const auto& entry : prosody.durations()) {
    if (entry.phoneme == phoneme) return entry.milliseconds;
  }
  return 100;
}

bool PhonemeTiming::LoadDiphoneList(const std::filesystem::path& file) {
  diphones_.clear();
  const auto lines = ReadVoiceFileLines(file);
  if (!lines) return false;
  for (const std::string& raw : *lines) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '!' || line[0] == '*' || line[0] == ';') continue;
    diphones_.push_back(DiphoneName(line));
  }
  std::stable_sort(
      diphones_.begin(), diphones_.end(),
      [](const std::string& a, const std::string& b) { return LessIgnoringCase(a, b); });
  return true;
}

bool PhonemeTiming::HasDiphone(std::string_view name) const {
  const auto it = std::lower_bound(
      diphones_.begin(), diphones_.end(), name,
      [](const std::string& entry, std::string_view key) { return LessIgnoringCase(entry, key); });
  return it != diphones_.end() && EqualsIgnoreAsciiCase(*it, name);
}

void PhonemeTiming::JoinFiller(std::string_view line, PhoLineList& out) {
  if (current_phoneme_.empty()) return;
  if (!HasDiphone(previous_phoneme_ + "-" + current_phoneme_)) {
    if (previous_phoneme_ == "r2" && HasDiphone("r2-_")) {
      out.push_back("_ 50");
    } else if (HasDiphone(previous_phoneme_ + "-y")) {
      out.push_back("y 50");
    } else {
      out.push_back("_ 50");
    }
  }
  if (!line.empty()) previous_phoneme_ = current_phoneme_;
}

PhoLineList PhonemeTiming::BuildPhonemeLines(const PhonemeList& lines,
                                             const ProsodySettings& prosody, double durationFactor,
                                             double pitchFactor) {
  PhoLineList out;
  out.reserve(lines.size());
  WordTiming word;
  previous_phoneme_ = '_';
  const std::vector<int> final_percent = PhraseFinalPercents(lines);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    const bool last_of_word = i + 1 == lines.size() || lines[i + 1].empty();

    if (line.empty()) {
      word.percent = 100;
      current_phoneme_.clear();
    } else if (line[0] == ';' && line.size() > 4 && line[4] == '|') {
      // A token's marker ";ccc|text" becomes the comment ";text".
      word.code = line.substr(1, 3);
      line.erase(1, 4);
      word.length = line.size();
      word.state = 0;
    } else {
      if (line[0] == kStressMark) {
        word.percent = kStressedPercent;
        line.erase(0, 1);
        if (!line.empty() && line[0] == kUnstressedMark) line.erase(0, 1);
        word.state = 2;
      } else if (line[0] == kUnstressedMark) {
        line.erase(0, 1);
        word.percent = 100;
      }
      // A line of marks alone names no phoneme: its marks hold for the
      // phonemes after it, and nothing is written for it.
      if (line.empty()) continue;

      int64_t base = 0;
      if (line[0] == '_') {
        if (line.size() >= 2 && line[1] == ' ') {
          // An explicit pause length; one that is not a number counts like
          // the plain pause "_".
          base = ParseDecimal(Trim(std::string_view(line).substr(2))).value_or(100);
        } else if (line == "_") {
          base = 100;
        } else {
          base = PhonemeDuration(line, prosody);
        }
        line = '_';
      } else {
        base = PhonemeDuration(line, prosody);
        if (word.state < 2) {
          // Long words are spoken faster up to their stress.
          if (word.length > 13) {
            base = base * 80 / 100;
          } else if (word.length > 9) {
            base = base * 90 / 100;
          }
        }
      }
      current_phoneme_ = Register(line);
      double scaled = static_cast<double>(base * word.percent) * durationFactor;
      if (final_percent[i] != 100) scaled = scaled * final_percent[i] / 100;
      const int64_t duration = static_cast<int64_t>(std::trunc(scaled)) / 100;
      line += ' ' + std::to_string(duration);
      const std::string pitch = PitchPoints(word, last_of_word, prosody, pitchFactor);
      if (!pitch.empty()) line += " " + pitch;
    }
    JoinFiller(line, out);
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace zb::tts
