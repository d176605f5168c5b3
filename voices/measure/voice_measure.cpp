// Measures a rendered voice: F0 error against the flat pitch it was meant to
// have, and the spectral distance at unit joins against the distance
// between neighbouring periods inside a unit. For choosing between ways of
// rendering the voices.
//
//   voice_measure engine DATABASE
//   voice_measure diphone INVENTORY.IND INVENTORY.DIF
//   voice_measure prosody ZELBAR [DURATION_FACTOR] [--each]
//   voice_measure clicks INVENTORY.IND INVENTORY.DIF RECORDING.wav [--list]
//   voice_measure balance ZELBAR [--each]

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "phosynth/database.h"
#include "voices/builder/espeak_session.h"
#include "voices/builder/voice_files.h"
#include "voices/measure/prosody_measures.h"
#include "voices/measure/voice_measures.h"

namespace zb::voices {
namespace {

struct Figures {
  std::vector<double> f0_error;  // per voiced frame, relative
  std::vector<double> joins;     // dB between the two sides of a join
  std::vector<double> inside;    // dB between adjacent periods inside a unit
};

void Print(const Figures& f) {
  double joins = 0, inside = 0;
  for (double d : f.joins) joins += d;
  for (double d : f.inside) inside += d;
  std::printf("F0 error: median %.3f %%, p90 %.3f %% (%zu frames)\n",
              100 * Quantile(f.f0_error, 0.5), 100 * Quantile(f.f0_error, 0.9), f.f0_error.size());
  std::printf("joins: %.3f dB mean (%zu); adjacent periods inside a unit: %.3f dB mean (%zu)\n",
              f.joins.empty() ? 0 : joins / f.joins.size(), f.joins.size(),
              f.inside.empty() ? 0 : inside / f.inside.size(), f.inside.size());
}

void AddF0(Figures& f, std::span<const float> x, int rate, double target_hz) {
  for (double hz : TrackF0(x, rate, target_hz)) f.f0_error.push_back(std::fabs(hz / target_hz - 1));
}

int MeasureEngine(const std::string& file) {
  const phosynth::VoiceDatabase db = phosynth::LoadDatabase(file);
  const int rate = static_cast<int>(db.sampleRate);
  constexpr double kTargetHz = 110.0;
  const double period = rate / kTargetHz;
  Figures f;
  std::vector<std::vector<float>> blocks;
  // Band levels at each unit's left and right cut, by phone.
  std::map<int, std::vector<std::vector<double>>> ending, starting;
  for (const auto& d : db.diphones) {
    std::vector<float> x;
    for (uint32_t i = 0; i < d.size; ++i) x.push_back(db.samples[d.offset + i] / 32768.0f);
    AddF0(f, std::span<const float>(x).subspan(d.start, d.end - d.start), rate, kTargetHz);
    auto at_end = BandLevels(x, rate, std::lround(d.end - period), period);
    auto before_end = BandLevels(x, rate, std::lround(d.end - 2 * period), period);
    if (!at_end.empty() && !before_end.empty())
      f.inside.push_back(SpectralDistance(at_end, before_end));
    if (!at_end.empty()) ending[d.right].push_back(at_end);
    auto at_start = BandLevels(x, rate, std::lround(d.start + period), period);
    if (!at_start.empty()) starting[d.left].push_back(at_start);
  }
  for (const auto& [phone, ends] : ending) {
    for (const auto& a : ends)
      for (const auto& b : starting[phone]) f.joins.push_back(SpectralDistance(a, b));
  }
  std::printf("engine voice %s (target %.2f Hz)\n", file.c_str(), kTargetHz);
  Print(f);
  return 0;
}

// The vowel a unit name ends on ("$KACIRC" -> "ACIRC") or starts with
// ("$AY" -> "A", "$AWTIL" -> "ATIL"); empty when there is none.
std::string Suffix(const std::string& name) {
  for (const char* s : {"CIRC", "TIL"})
    if (name.ends_with(s)) return s;
  return {};
}
bool IsVowel(char c) {
  return std::string_view("AEIOU").find(c) != std::string_view::npos;
}
std::string EndVowel(const std::string& name) {
  const std::string suffix = Suffix(name);
  const size_t at = name.size() - suffix.size();
  if (at < 3 || !IsVowel(name[at - 1])) return {};  // a consonant onset before it
  return name[at - 1] + suffix;
}
std::string StartVowel(const std::string& name) {
  if (name.size() < 2 || !IsVowel(name[1])) return {};
  return name[1] + Suffix(name);
}

int MeasureDiphone(const std::string& index_file, const std::string& data_file) {
  const auto index = ReadFileBytes(index_file);
  const auto data = ReadFileBytes(data_file);
  if (!index || !data) {
    std::fprintf(stderr, "voice_measure: cannot read %s or %s\n", index_file.c_str(),
                 data_file.c_str());
    return 1;
  }
  constexpr int kRate = 11025;
  constexpr double kPeriod = 100, kTargetHz = kRate / kPeriod;
  constexpr long kFadeIn = 22;
  Figures f;
  std::map<std::string, std::vector<std::vector<double>>> ending, starting;
  for (const IndexRecord& r : ParseIndex(*index)) {
    if (r.offset + r.length > data->size()) continue;
    std::vector<float> x;
    for (uint32_t i = 0; i < r.length; ++i) x.push_back(((*data)[r.offset + i] - 128) / 128.0f);
    AddF0(f, x, kRate, kTargetHz);
    const long end = static_cast<long>(x.size());
    if (const std::string v = EndVowel(r.name); !v.empty()) {
      auto at_end = BandLevels(x, kRate, std::lround(end - kPeriod), kPeriod);
      auto before_end = BandLevels(x, kRate, std::lround(end - 2 * kPeriod), kPeriod);
      if (!at_end.empty() && !before_end.empty())
        f.inside.push_back(SpectralDistance(at_end, before_end));
      if (!at_end.empty()) ending[v].push_back(at_end);
    }
    if (const std::string v = StartVowel(r.name); !v.empty()) {
      auto at_start = BandLevels(x, kRate, std::lround(kFadeIn + kPeriod), kPeriod);
      if (!at_start.empty()) starting[v].push_back(at_start);
    }
  }
  for (const auto& [vowel, ends] : ending) {
    for (const auto& a : ends)
      for (const auto& b : starting[vowel]) f.joins.push_back(SpectralDistance(a, b));
  }
  std::printf("diphone voice %s (target %.2f Hz)\n", index_file.c_str(), kTargetHz);
  Print(f);
  return 0;
}

// The phoneme lines `zelbar pho` prints for a text.
std::vector<std::string> PhoLinesOf(const std::string& zelbar, const std::string& text) {
  std::vector<std::string> lines;
  const std::string command = "'" + zelbar + "' pho '" + text + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += static_cast<char>(c);
    }
  }
  ::pclose(pipe);
  return lines;
}

// The 16-bit mono samples of a WAV file `zelbar wav` wrote, scaled to -1..1,
// and its rate; empty when it cannot be read.
std::vector<float> WavSamples(const std::filesystem::path& file, int& rate) {
  std::vector<float> x;
  const auto bytes = ReadFileBytes(file);
  if (!bytes || bytes->size() < 44) return x;
  const auto u32 = [&](size_t at) {
    return static_cast<uint32_t>((*bytes)[at] | (*bytes)[at + 1] << 8 | (*bytes)[at + 2] << 16 |
                                 (*bytes)[at + 3] << 24);
  };
  rate = static_cast<int>(u32(24));
  for (size_t at = 12; at + 8 <= bytes->size();) {
    const uint32_t size = u32(at + 4);
    if (std::string(bytes->begin() + static_cast<long>(at),
                    bytes->begin() + static_cast<long>(at) + 4) == "data") {
      for (size_t i = at + 8; i + 1 < bytes->size() && i < at + 8 + size; i += 2) {
        x.push_back(static_cast<int16_t>((*bytes)[i] | (*bytes)[i + 1] << 8) / 32768.0f);
      }
      break;
    }
    at += 8 + size + (size & 1);
  }
  return x;
}

// The engine's utterance as heard: its phones from the phoneme lines, its
// pitch tracked in the sound `zelbar wav` makes.
prosody::Utterance HeardUtterance(const std::string& zelbar, const std::string& text, double factor,
                                  const std::filesystem::path& wav) {
  prosody::Utterance u = prosody::ReadPhoLines(PhoLinesOf(zelbar, text), factor);
  u.pitch.clear();
  u.pitch_is_contour = false;
  const std::string command = "'" + zelbar + "' wav '" + wav.string() + "' '" + text + "'";
  if (std::system(command.c_str()) != 0) return u;
  int rate = 0;
  const std::vector<float> x = WavSamples(wav, rate);
  if (rate > 0) u.pitch = prosody::TrackPitch(x, rate);
  return u;
}

// espeak-ng's utterance of a text: its phoneme events as phones, a pause
// event of 100 ms or more (or the end) ending a phrase, and its pitch track.
prosody::Utterance EspeakUtterance(const Rendering& r) {
  prosody::Utterance u;
  u.pitch_is_contour = false;
  const double total = 1000.0 * static_cast<double>(r.samples.size()) / r.sample_rate;
  int word = 0;
  for (size_t i = 0; i < r.phonemes.size(); ++i) {
    const double start = r.phonemes[i].millisecond;
    const double end = i + 1 < r.phonemes.size() ? r.phonemes[i + 1].millisecond : total;
    prosody::Phone p{r.phonemes[i].name, start, end - start, -1, false};
    if (prosody::IsPause(p.symbol)) {
      ++word;
    } else {
      p.word = word;
    }
    u.phones.push_back(p);
  }
  for (size_t i = 0; i < u.phones.size(); ++i) {
    if (prosody::IsPause(u.phones[i].symbol)) continue;
    // Pauses after it up to the end, or one of 100 ms or more.
    bool last = true;
    for (size_t j = i + 1; j < u.phones.size(); ++j) {
      if (!prosody::IsPause(u.phones[j].symbol)) {
        last = false;
        break;
      }
      if (u.phones[j].duration_ms >= 100) break;
    }
    if (last) u.phrase_ends.push_back(i);
  }
  const std::vector<float> x = Samples(r);
  u.pitch = prosody::TrackPitch(x, r.sample_rate);
  return u;
}
prosody::Utterance EspeakUtterance(EspeakSession& session, const std::string& text) {
  return EspeakUtterance(session.Speak(text));
}

void PrintProsody(const char* who, const std::vector<prosody::Utterance>& all,
                  const std::vector<char>& kinds, bool each) {
  const prosody::TargetSpread spread = prosody::SpreadOfTargets(all);
  std::vector<double> decl, fall, statement_end, question_end, question_above, list_decl;
  for (size_t i = 0; i < all.size(); ++i) {
    const prosody::SentenceFigures f = prosody::MeasureSentence(all[i]);
    if (kinds[i] == '.') {
      decl.push_back(f.declination);
      if (f.has_fall) fall.push_back(f.final_fall);
      statement_end.push_back(f.end_below_mean);
    } else if (kinds[i] == '?') {
      if (f.has_fall) question_end.push_back(-f.final_fall);
      question_above.push_back(-f.end_below_mean);
    } else {
      list_decl.push_back(f.declination);
    }
  }
  if (each) {
    for (size_t i = 0; i < all.size(); ++i) {
      const prosody::SentenceFigures f = prosody::MeasureSentence(all[i]);
      std::printf("  %c %6.2f st/s, last syllable %5.2f st, end %5.2f st below the mean: %s\n",
                  kinds[i], f.declination, f.final_fall, f.end_below_mean, prosody::kSentences[i]);
    }
  }
  size_t compared = 0;
  const double lengthening = prosody::FinalLengthening(all, &compared);
  const auto mean = [](const std::vector<double>& v) {
    double s = 0;
    for (double d : v) s += d;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
  };
  std::printf("%s:\n", who);
  std::printf("  pitch points: %zu, %zu distinct, the two most frequent %.1f %%\n", spread.count,
              spread.distinct, 100 * spread.top_two_share);
  std::printf("  statements: declination %.2f st/s mean (median %.2f, %zu sentences)\n", mean(decl),
              Quantile(decl, 0.5), decl.size());
  std::printf("  statements: fall over the last syllable %.2f st mean (median %.2f)\n", mean(fall),
              Quantile(fall, 0.5));
  std::printf("  statements: the end %.2f st below the sentence's mean pitch\n",
              mean(statement_end));
  std::printf(
      "  questions: rise over the last syllable %.2f st mean; the end %.2f st above the "
      "mean pitch\n",
      mean(question_end), mean(question_above));
  std::printf("  lists: declination %.2f st/s mean\n", mean(list_decl));
  std::printf("  phrase-final syllables: %.2f times the same syllables elsewhere (%zu compared)\n",
              lengthening, compared);
}

// The engine's prosody (through zelbar pho, durations at the engine's rate
// factor) and espeak-ng's on the same sentences.
int MeasureProsody(const std::string& zelbar, double factor, bool each) {
  std::vector<prosody::Utterance> engine;
  std::vector<char> ends;
  for (const char* text : prosody::kSentences) {
    engine.push_back(prosody::ReadPhoLines(PhoLinesOf(zelbar, text), factor));
    ends.push_back(prosody::SentenceKind(text));
    if (engine.back().phones.empty()) {
      std::fprintf(stderr, "voice_measure: %s pho gave nothing for \"%s\"\n", zelbar.c_str(), text);
      return 1;
    }
  }
  PrintProsody("engine (pitch targets)", engine, ends, each);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("voice_measure_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::vector<prosody::Utterance> heard;
  for (const char* text : prosody::kSentences)
    heard.push_back(HeardUtterance(zelbar, text, factor, folder / "heard.wav"));
  PrintProsody("engine (pitch track of zelbar wav)", heard, ends, each);
  // espeak-ng's own voice file, copied under a name it can load.
  std::filesystem::copy_file(InstalledPtBrVoiceFile(), folder / "ptbr",
                             std::filesystem::copy_options::overwrite_existing);
  auto session = EspeakSession::Start(folder / "ptbr", 175);
  std::filesystem::remove_all(folder);
  if (!session) {
    std::fprintf(stderr, "voice_measure: espeak-ng: %s\n", session.error().c_str());
    return 1;
  }
  std::vector<prosody::Utterance> espeak;
  for (const char* text : prosody::kSentences) espeak.push_back(EspeakUtterance(*session, text));
  PrintProsody("espeak-ng pt-br, 175 words a minute (pitch track)", espeak, ends, each);
  return 0;
}

// Sentences rich in voiceless fricatives, for their level against vowels.
constexpr const char* kBalanceSentences[] = {
    "A fazenda fica longe da cidade, disse o chefe.",
    "Os seis sapos saltaram sobre as folhas secas.",
    "Fiz o suco de frutas frescas para a festa.",
    "O chá esfriou enquanto ela lia a carta.",
    "As crianças fecharam a porta da sala depressa.",
    "Faça silêncio, o bebê está dormindo.",
    "Essa semana choveu sem parar na serra.",
    "O sol forte secou as roupas no varal.",
    "Ficamos sentados na sombra das árvores.",
    "Ele sempre chega cedo à fábrica de sapatos.",
    "O peixe fresco custa seis reais o quilo.",
    "Sua filha faz física na faculdade federal.",
    "Os sinos soaram às sete horas da manhã.",
    "Acho que a chave ficou em cima da mesa.",
    "Passamos as férias na casa dos nossos avós.",
    "O fogo se espalhou pela floresta seca.",
    "Esse sofá é macio, mas o assento é fundo.",
    "Fechei a caixa e escrevi o endereço.",
    "A chuva fina caiu sobre o campo de feijão.",
    "Sexta-feira faremos uma surpresa para a professora.",
};

// The voiceless fricatives of the engine's phoneme set and espeak-ng's.
bool IsVoicelessFricative(std::string_view s) {
  return s == "f" || s == "s" || s == "S" || s == "s2";
}

struct Balance {
  std::vector<Stretch> fricatives, vowels;
};

// The fricative and vowel stretches of an utterance. "y" is a vowel of
// espeak-ng's (a final e) but the engine's glide.
void AddStretches(const prosody::Utterance& u, bool y_is_vowel, Balance& b) {
  for (const prosody::Phone& p : u.phones) {
    const Stretch s{p.start_ms, p.duration_ms};
    if (IsVoicelessFricative(p.symbol)) {
      b.fricatives.push_back(s);
    } else if (prosody::IsVowel(p.symbol) && (y_is_vowel || p.symbol != "y")) {
      b.vowels.push_back(s);
    }
  }
}

struct BalanceFigures {
  double fricatives_db = 0, vowels_db = 0, high_share_db = 0;
  double balance() const { return fricatives_db - vowels_db; }
};

// The band of the fricatives' top that the diphone voice's rate loses and
// the engine's keeps.
constexpr double kHighLo = 5000, kHighHi = 6300;

BalanceFigures Measure(std::span<const float> x, int rate, const Balance& b) {
  return {StretchLevel(x, rate, b.fricatives), StretchLevel(x, rate, b.vowels),
          BandShare(x, rate, b.fricatives, kHighLo, kHighHi)};
}

void PrintBalance(const char* who, const BalanceFigures& f) {
  std::printf(
      "%s: voiceless fricatives %.1f dB, vowels %.1f dB: %.1f dB against the vowels; "
      "%.1f dB of the fricatives' power at %.0f-%.0f Hz\n",
      who, f.fricatives_db, f.vowels_db, f.balance(), f.high_share_db, kHighLo, kHighHi);
}

// The level of the voiceless fricatives (f, s, ch) against the vowels, the
// middle half of each phone, in the engine's sound (`zelbar wav`, timed by
// its phoneme lines) and in espeak-ng's pt-br voice (timed by its events),
// over sentences rich in fricatives; and how much of the fricatives' power
// lies at the top of the band.
int MeasureBalance(const std::string& zelbar, bool each) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("voice_measure_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(InstalledPtBrVoiceFile(), folder / "ptbr",
                             std::filesystem::copy_options::overwrite_existing);
  auto session = EspeakSession::Start(folder / "ptbr", 175);
  if (!session) {
    std::filesystem::remove_all(folder);
    std::fprintf(stderr, "voice_measure: espeak-ng: %s\n", session.error().c_str());
    return 1;
  }
  std::vector<float> engine_sound, espeak_sound;
  Balance engine, espeak;
  int engine_rate = 0, espeak_rate = 0;
  for (const char* text : kBalanceSentences) {
    // The engine at its shipped rate, 0.8 times the lines' durations.
    prosody::Utterance u = prosody::ReadPhoLines(PhoLinesOf(zelbar, text), 0.8);
    const std::filesystem::path wav = folder / "balance.wav";
    const std::string command = "'" + zelbar + "' wav '" + wav.string() + "' '" + text + "'";
    std::vector<float> x;
    if (std::system(command.c_str()) == 0) x = WavSamples(wav, engine_rate);
    if (x.empty() || u.phones.empty()) {
      std::filesystem::remove_all(folder);
      std::fprintf(stderr, "voice_measure: %s gave no sound for \"%s\"\n", zelbar.c_str(), text);
      return 1;
    }
    // Each sentence's stretches shifted to where its sound lies in the whole.
    const double offset_ms = 1000.0 * static_cast<double>(engine_sound.size()) / engine_rate;
    for (auto& p : u.phones) p.start_ms += offset_ms;
    Balance one;
    AddStretches(u, false, one);
    AddStretches(u, false, engine);
    engine_sound.insert(engine_sound.end(), x.begin(), x.end());

    const Rendering r = session->Speak(text);
    espeak_rate = r.sample_rate;
    prosody::Utterance e = EspeakUtterance(r);
    const std::vector<float> y = Samples(r);
    const double espeak_offset_ms = 1000.0 * static_cast<double>(espeak_sound.size()) / espeak_rate;
    for (auto& p : e.phones) p.start_ms += espeak_offset_ms;
    Balance other;
    AddStretches(e, true, other);
    AddStretches(e, true, espeak);
    espeak_sound.insert(espeak_sound.end(), y.begin(), y.end());
    if (each) {
      const BalanceFigures a = Measure(engine_sound, engine_rate, one);
      const BalanceFigures b = Measure(espeak_sound, espeak_rate, other);
      std::printf("  %6.1f dB, espeak-ng %6.1f dB: %s\n", a.balance(), b.balance(), text);
    }
  }
  std::filesystem::remove_all(folder);
  const BalanceFigures a = Measure(engine_sound, engine_rate, engine);
  const BalanceFigures b = Measure(espeak_sound, espeak_rate, espeak);
  PrintBalance("engine (zelbar wav)", a);
  PrintBalance("espeak-ng pt-br, 175 words a minute", b);
  std::printf("difference: %.1f dB against the vowels, %.1f dB at the top\n",
              a.balance() - b.balance(), a.high_share_db - b.high_share_db);
  return 0;
}

// Clicks at the joins of a recording the diphone voice made (8-bit, 11025
// samples a second, as the record device keeps it): the units are found in
// the recording by their bytes, each place where one starts is a join, and
// a join clicks when the step across it is larger than every step of the
// voice's own spread within 10 ms on either side (the root mean square of
// its steps) and more than a few levels.
int MeasureClicks(const std::string& index_file, const std::string& data_file,
                  const std::string& recording, bool list) {
  const auto index = ReadFileBytes(index_file);
  const auto data = ReadFileBytes(data_file);
  const auto wav = ReadFileBytes(recording);
  if (!index || !data || !wav || wav->size() <= 44) {
    std::fprintf(stderr, "voice_measure: cannot read the voice or %s\n", recording.c_str());
    return 1;
  }
  constexpr size_t kKey = 12, kLeast = 24, kAround = 110;
  const std::span<const uint8_t> x = std::span<const uint8_t>(*wav).subspan(44);
  std::map<std::string, std::vector<IndexRecord>> by_start;
  for (const IndexRecord& r : ParseIndex(*index)) {
    if (r.length < kLeast || r.offset + r.length > data->size()) continue;
    by_start[std::string(data->begin() + r.offset, data->begin() + r.offset + kKey)].push_back(r);
  }
  size_t joins = 0, clicks = 0;
  std::string previous;
  for (size_t i = 1; i + kKey <= x.size();) {
    const auto it = by_start.find(
        std::string(x.begin() + static_cast<long>(i), x.begin() + static_cast<long>(i + kKey)));
    size_t longest = 0;
    std::string unit;
    if (it != by_start.end()) {
      for (const IndexRecord& r : it->second) {
        size_t n = 0;
        while (n < r.length && i + n < x.size() && x[i + n] == (*data)[r.offset + n]) ++n;
        if (n > longest) longest = n, unit = r.name;
      }
    }
    if (longest < kLeast) {
      ++i;
      continue;
    }
    ++joins;
    const int step = std::abs(x[i] - x[i - 1]);
    // The root mean square of the other steps within 10 ms.
    double sum = 0;
    int n = 0;
    for (size_t j = i > kAround ? i - kAround : 1; j < std::min(x.size(), i + kAround); ++j) {
      if (j != i) sum += std::pow(x[j] - x[j - 1], 2), ++n;
    }
    const double around = n > 0 ? std::sqrt(sum / n) : 0;
    // A step of a few levels in silence is not heard.
    constexpr int kHeard = 4;
    if (step > around && step > kHeard) {
      ++clicks;
      if (list) {
        std::printf("  click at %.3f s from %s into %s: a step of %d, %.1f around it\n",
                    i / 11025.0, previous.c_str(), unit.c_str(), step, around);
      }
    }
    i += longest;
    previous = unit;
  }
  const double seconds = static_cast<double>(x.size()) / 11025.0;
  std::printf("%s: %.1f s, %zu joins, %zu clicks, %.3f clicks a second\n", recording.c_str(),
              seconds, joins, clicks, seconds > 0 ? clicks / seconds : 0.0);
  return 0;
}

}  // namespace
}  // namespace zb::voices

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  try {
    if (kind == "engine" && argc == 3) return zb::voices::MeasureEngine(argv[2]);
    if (kind == "diphone" && argc == 4) return zb::voices::MeasureDiphone(argv[2], argv[3]);
    if (kind == "clicks" && (argc == 5 || argc == 6))
      return zb::voices::MeasureClicks(argv[2], argv[3], argv[4], argc == 6);
    if (kind == "balance" && (argc == 3 || (argc == 4 && std::string(argv[3]) == "--each")))
      return zb::voices::MeasureBalance(argv[2], argc == 4);
    if (kind == "prosody" && argc >= 3) {
      const bool each = std::string(argv[argc - 1]) == "--each";
      const int rest = argc - (each ? 1 : 0);
      if (rest == 3 || rest == 4)
        return zb::voices::MeasureProsody(argv[2], rest == 4 ? std::stod(argv[3]) : 0.8, each);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "voice_measure: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: voice_measure engine DATABASE\n"
               "       voice_measure diphone INVENTORY.IND INVENTORY.DIF\n"
               "       voice_measure prosody ZELBAR [DURATION_FACTOR] [--each]\n"
               "       voice_measure clicks INVENTORY.IND INVENTORY.DIF RECORDING.wav [--list]\n"
               "       voice_measure balance ZELBAR [--each]\n");
  return 2;
}
