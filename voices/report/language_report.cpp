// language_report: how closely the engine's Portuguese data reads the words
// of a hunspell word list, measured against espeak-ng's pt-br voice. Prints
// the phoneme error rate (edits needed to turn the engine's phones into
// espeak-ng's, over espeak-ng's phones) and the share of words whose stressed
// syllable agrees.
//
//   language_report [--words FILE.dic] [--data DIR] [--base NAME]
//                   [--every N] [--list FILE.tsv]
//
// --every N reads every N-th word only; --list writes each word with both
// readings (stress marked "'"), its edits and its stress agreement.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "base/text.h"
#include "voices/report/comparison.h"
#include "voices/report/engine_reading.h"
#include "voices/report/espeak_mapping.h"
#include "voices/report/espeak_reading.h"
#include "voices/report/word_list.h"

namespace {

struct Options {
  std::string words = "/usr/share/hunspell/pt_BR.dic";
  std::string data = ZB_REPORT_DATA_DIR;
  std::string base = "portug";
  size_t every = 1;
  std::string list;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (arg == "--words") {
      options.words = value;
    } else if (arg == "--data") {
      options.data = value;
    } else if (arg == "--base") {
      options.base = value;
    } else if (arg == "--every") {
      options.every = std::stoul(value);
      if (options.every == 0) return false;
    } else if (arg == "--list") {
      options.list = value;
    } else {
      return false;
    }
  }
  return true;
}

double Percent(size_t part, size_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: language_report [--words FILE.dic] [--data DIR] [--base NAME] "
                 "[--every N] [--list FILE.tsv]\n");
    return 2;
  }
  const auto list = zb::report::ReadHunspellWords(options.words);
  if (!list) {
    std::fprintf(stderr, "language_report: cannot read %s\n", options.words.c_str());
    return 1;
  }
  zb::report::EngineReader engine;
  if (!engine.Open(options.data, options.base)) {
    std::fprintf(stderr, "language_report: cannot load the voice data %s/%s.*\n",
                 options.data.c_str(), options.base.c_str());
    return 1;
  }
  zb::report::EspeakReader espeak;
  if (!espeak.Open()) {
    std::fprintf(stderr, "language_report: espeak-ng has no pt-br voice\n");
    return 1;
  }
  std::ofstream dump;
  if (!options.list.empty()) dump.open(options.list, std::ios::binary);

  size_t words = 0, edits = 0, reference_phones = 0, stress_agreed = 0, identical = 0;
  for (size_t i = 0; i < list->words.size(); i += options.every) {
    const std::string& word = list->words[i];
    const std::string utf8 = zb::Cp1252ToUtf8(word);
    const zb::report::Reading ours = engine.Read(word);
    const zb::report::Reading theirs = zb::report::MapEspeakReading(espeak.Phonemes(utf8), word);
    const zb::report::WordComparison c = zb::report::CompareReadings(ours, theirs);
    ++words;
    edits += c.edits;
    reference_phones += c.reference_length;
    if (c.stress_agrees) ++stress_agreed;
    if (c.edits == 0) ++identical;
    if (dump.is_open()) {
      dump << utf8 << '\t' << zb::report::Written(ours) << '\t' << zb::report::Written(theirs)
           << '\t' << c.edits << '\t' << (c.stress_agrees ? "stress-agrees" : "stress-differs")
           << '\n';
    }
  }

  std::printf("Word list: %s\n", options.words.c_str());
  std::printf("Words read: %zu (of %zu entries: lower-case words of letters only", words,
              list->entries);
  if (options.every > 1) std::printf(", every %zu", options.every);
  std::printf(")\n");
  std::printf("Phoneme error rate: %.2f %% (%zu edits over %zu espeak-ng phones)\n",
              Percent(edits, reference_phones), edits, reference_phones);
  std::printf("Stress agreement: %.2f %% (%zu words)\n", Percent(stress_agreed, words),
              stress_agreed);
  std::printf("Words read alike: %.2f %% (%zu words)\n", Percent(identical, words), identical);
  return 0;
}
