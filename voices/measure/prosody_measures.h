// Measures of the engine's prosody, on a fixed set of Portuguese sentences:
// how varied the pitch targets are, how a statement declines and falls at
// its end, and how much longer a phrase-final syllable is than the same
// syllable elsewhere. The same figures are taken from espeak-ng's pt-br
// voice for reference, from its phoneme events and a pitch track of its
// sound. Header only, so that the engine's data tests and voice_measure
// share it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zb::voices::prosody {

// The sentences measured (UTF-8): statements, questions and lists.
inline constexpr const char* kSentences[] = {
    // statements
    "O menino come bolo.",
    "A casa da minha avó fica perto do rio.",
    "Hoje o dia está bonito.",
    "Você vai encontrar um amigo no caminho.",
    "O trabalho duro traz a recompensa que você espera.",
    "Meu irmão comprou um carro novo na semana passada.",
    "A professora explicou a lição com muita paciência.",
    "Ela mora numa cidade pequena do interior de Minas Gerais.",
    "O vento forte derrubou as árvores da praça.",
    "Amanhã vamos visitar os nossos primos.",
    "O sol nasce todos os dias.",
    "Não pode atribuir maior importância ao tratamento severo.",
    "As crianças brincavam no quintal depois da escola.",
    "Você deve trabalhar duro confiando em si mesmo.",
    "O médico pediu que ele descansasse durante uma semana.",
    "Está claro que a sorte vai mudar em breve.",
    "Os pássaros cantam de manhã cedo.",
    "A viagem de ônibus demorou mais de dez horas.",
    // questions
    "Você vem amanhã?",
    "Onde fica a estação de trem?",
    "Quem vai trazer o bolo para a festa?",
    "Você gosta de música brasileira?",
    "Quando começa o filme?",
    "Ele já terminou o trabalho da escola?",
    // lists
    "Comprei maçãs, peras e uvas.",
    "Ela fala inglês, francês e espanhol.",
    "Trouxe pão, leite, queijo e manteiga.",
    "Visitamos Recife, Salvador, Natal e Fortaleza.",
    "O menino correu, pulou e caiu.",
    "Na feira havia tomates, cebolas, alface e batatas.",
};

// The kind of a sentence: '.' a statement, '?' a question, ',' a list (a
// statement with commas).
inline char SentenceKind(std::string_view text) {
  if (text.empty()) return '\0';
  if (text.back() == '.' && text.find(',') != std::string_view::npos) return ',';
  return text.back();
}

struct Phone {
  std::string symbol;
  double start_ms = 0;
  double duration_ms = 0;
  int word = -1;          // which word of the utterance; -1 for pauses
  bool stressed = false;  // carries the stress target (position 80)
};

struct PitchPoint {
  double ms = 0;
  double hz = 0;
};

// One utterance: its phones in time order, its pitch (targets of the
// phoneme lines, or frames of a pitch track) and the phones that end a
// phrase (the last phone before a punctuation mark or a long pause).
struct Utterance {
  std::vector<Phone> phones;
  std::vector<PitchPoint> pitch;
  std::vector<size_t> phrase_ends;
  bool pitch_is_contour = true;  // targets joined by straight lines
};

inline bool IsPunctuation(std::string_view token) {
  return token.size() == 1 && std::string_view(".,?!:;").find(token[0]) != std::string_view::npos;
}

// Reads the engine's phoneme lines ("symbol duration [position hertz]...",
// ";token" comments, empty lines between words); durations are scaled by
// duration_factor, the factor the engine speaks at.
inline Utterance ReadPhoLines(const std::vector<std::string>& lines, double duration_factor) {
  Utterance u;
  double t = 0;
  int word = -1;
  bool in_word = false;
  for (const std::string& line : lines) {
    if (line.empty()) {
      in_word = false;
      continue;
    }
    if (line[0] == ';') {
      const std::string_view token = std::string_view(line).substr(1);
      if (IsPunctuation(token)) {
        // The phrase ends on its last phone that is not a pause.
        for (size_t i = u.phones.size(); i-- > 0;) {
          if (u.phones[i].symbol == "_") continue;
          if (u.phrase_ends.empty() || u.phrase_ends.back() != i) u.phrase_ends.push_back(i);
          break;
        }
      } else if (!token.empty()) {
        ++word;
        in_word = true;
      }
      continue;
    }
    std::istringstream fields(line);
    Phone p;
    fields >> p.symbol >> p.duration_ms;
    p.duration_ms *= duration_factor;
    p.start_ms = t;
    p.word = p.symbol == "_" || !in_word ? -1 : word;
    double position = 0, hz = 0;
    while (fields >> position >> hz) {
      u.pitch.push_back({t + p.duration_ms * position / 100.0, hz});
      if (position == 80) p.stressed = true;
    }
    t += p.duration_ms;
    u.phones.push_back(std::move(p));
  }
  return u;
}

// The vowels of the engine's phoneme set and of espeak-ng's pt-br names.
inline bool IsVowel(std::string_view s) {
  static constexpr std::string_view kVowels[] = {
      "a",  "e",   "E",   "i",   "o",   "O",  "u",  "@",  "I",  "U",  "an", "en",  "in",  "on",
      "un", "anw", "anj", "enj", "onj", "&",  "&~", "e~", "i~", "o~", "u~", "&U~", "y",   "a~",
      "E~", "O~",  "aU",  "aI",  "eI",  "EI", "oI", "OI", "uI", "eU", "EU", "iU",  "&~U~"};
  return std::find(std::begin(kVowels), std::end(kVowels), s) != std::end(kVowels);
}

inline bool IsPause(std::string_view s) {
  return !s.empty() && s[0] == '_';
}

// The last syllable ending at phone `end`: its first phone and its vowel.
// The onset is the consonant before the vowel, with a stop or f, v before
// it when that consonant is r or l.
struct Syllable {
  size_t first = 0;
  size_t vowel = 0;
  size_t last = 0;
};

inline bool LastSyllable(const std::vector<Phone>& phones, size_t end, Syllable& s) {
  size_t v = end + 1;
  while (v-- > 0) {
    if (IsPause(phones[v].symbol)) return false;
    if (IsVowel(phones[v].symbol)) break;
  }
  if (v > end) return false;
  s.vowel = v;
  s.last = end;
  s.first = v;
  if (v > 0 && !IsVowel(phones[v - 1].symbol) && !IsPause(phones[v - 1].symbol) &&
      phones[v - 1].word == phones[v].word) {
    s.first = v - 1;
    const std::string& c = phones[v - 1].symbol;
    if ((c == "r" || c == "l" || c == "*") && v > 1 && phones[v - 2].word == phones[v].word &&
        std::string_view("pbtdkgfv").find(phones[v - 2].symbol[0]) != std::string_view::npos &&
        phones[v - 2].symbol.size() == 1)
      s.first = v - 2;
  }
  return true;
}

// The onset and vowel of a syllable, "t a" (with "'" for the stress), for
// finding the same syllable elsewhere.
inline std::string SyllableKey(const std::vector<Phone>& phones, const Syllable& s) {
  std::string key;
  for (size_t i = s.first; i <= s.vowel; ++i) key += phones[i].symbol + " ";
  if (phones[s.vowel].stressed) key += "'";
  return key;
}

// Length of the onset and vowel of a syllable.
inline double SyllableMs(const std::vector<Phone>& phones, const Syllable& s) {
  double ms = 0;
  for (size_t i = s.first; i <= s.vowel; ++i) ms += phones[i].duration_ms;
  return ms;
}

inline double Semitones(double hz) {
  return 12.0 * std::log2(hz / 100.0);
}

// The slope in semitones a second of the least-squares line through the
// pitch points; 0 for fewer than two.
inline double Declination(std::span<const PitchPoint> pitch) {
  if (pitch.size() < 2) return 0;
  double st = 0, sy = 0;
  for (const PitchPoint& p : pitch) st += p.ms / 1000.0, sy += Semitones(p.hz);
  const double n = static_cast<double>(pitch.size());
  const double mt = st / n, my = sy / n;
  double num = 0, den = 0;
  for (const PitchPoint& p : pitch) {
    num += (p.ms / 1000.0 - mt) * (Semitones(p.hz) - my);
    den += (p.ms / 1000.0 - mt) * (p.ms / 1000.0 - mt);
  }
  return den > 0 ? num / den : 0;
}

// The pitch at a time: along the straight lines between targets (held
// before the first and after the last), or the mean of the pitch-track
// frames within 15 ms (0 when none is voiced there).
inline double PitchAt(const Utterance& u, double ms) {
  if (u.pitch.empty()) return 0;
  if (!u.pitch_is_contour) {
    double sum = 0;
    int n = 0;
    for (const PitchPoint& p : u.pitch) {
      if (std::fabs(p.ms - ms) <= 15) sum += p.hz, ++n;
    }
    return n > 0 ? sum / n : 0;
  }
  if (ms <= u.pitch.front().ms) return u.pitch.front().hz;
  for (size_t i = 1; i < u.pitch.size(); ++i) {
    const PitchPoint& a = u.pitch[i - 1];
    const PitchPoint& b = u.pitch[i];
    if (ms <= b.ms) return b.ms > a.ms ? a.hz + (b.hz - a.hz) * (ms - a.ms) / (b.ms - a.ms) : b.hz;
  }
  return u.pitch.back().hz;
}

// The first or last voiced pitch within [from, to] (for a pitch track the
// frames near the edges of a syllable); 0 when none.
inline double EdgePitch(const Utterance& u, double from, double to, bool at_end) {
  if (u.pitch_is_contour) return PitchAt(u, at_end ? to : from);
  std::vector<double> inside;
  for (const PitchPoint& p : u.pitch) {
    if (p.ms >= from && p.ms <= to) inside.push_back(p.hz);
  }
  if (inside.empty()) return 0;
  const size_t n = std::min<size_t>(3, inside.size());
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += at_end ? inside[inside.size() - 1 - i] : inside[i];
  return sum / static_cast<double>(n);
}

// The figures of one sentence.
struct SentenceFigures {
  double declination = 0;  // semitones a second over the whole sentence
  double final_fall = 0;   // semitones from the start to the end of the last syllable
  bool has_fall = false;
  double end_below_mean = 0;  // semitones from the mean pitch down to the end
};

inline SentenceFigures MeasureSentence(const Utterance& u) {
  SentenceFigures f;
  f.declination = Declination(u.pitch);
  if (u.phrase_ends.empty() || u.pitch.empty()) return f;
  double mean = 0;
  for (const PitchPoint& p : u.pitch) mean += Semitones(p.hz);
  mean /= static_cast<double>(u.pitch.size());
  const Phone& end = u.phones[u.phrase_ends.back()];
  const double end_hz = EdgePitch(u, end.start_ms, end.start_ms + end.duration_ms, true);
  if (end_hz > 0) f.end_below_mean = mean - Semitones(end_hz);
  Syllable s;
  if (!LastSyllable(u.phones, u.phrase_ends.back(), s)) return f;
  const double from = u.phones[s.first].start_ms;
  const double to = u.phones[s.last].start_ms + u.phones[s.last].duration_ms;
  const double a = EdgePitch(u, from, to, false);
  const double b = EdgePitch(u, from, to, true);
  if (a > 0 && b > 0) {
    f.final_fall = Semitones(a) - Semitones(b);
    f.has_fall = true;
  }
  return f;
}

// Phrase-final syllables against the same syllables (same onset, vowel and
// stress) elsewhere in the utterances: the mean of the ratios of each
// phrase-final syllable to the mean of its kind elsewhere, over those that
// occur elsewhere; 0 when none does.
inline double FinalLengthening(const std::vector<Utterance>& utterances,
                               size_t* compared = nullptr) {
  std::map<std::string, std::pair<double, int>> elsewhere;
  std::vector<std::pair<std::string, double>> finals;
  for (const Utterance& u : utterances) {
    std::vector<bool> is_end(u.phones.size(), false);
    for (size_t e : u.phrase_ends) is_end[e] = true;
    std::vector<bool> final_syllable(u.phones.size(), false);
    for (size_t e : u.phrase_ends) {
      Syllable s;
      if (!LastSyllable(u.phones, e, s)) continue;
      final_syllable[s.vowel] = true;
      finals.emplace_back(SyllableKey(u.phones, s), SyllableMs(u.phones, s));
    }
    for (size_t v = 0; v < u.phones.size(); ++v) {
      if (!IsVowel(u.phones[v].symbol) || final_syllable[v]) continue;
      Syllable s;
      LastSyllable(u.phones, v, s);
      auto& [sum, n] = elsewhere[SyllableKey(u.phones, s)];
      sum += SyllableMs(u.phones, s);
      ++n;
    }
  }
  double sum = 0;
  size_t n = 0;
  for (const auto& [key, ms] : finals) {
    const auto it = elsewhere.find(key);
    if (it == elsewhere.end()) continue;
    sum += ms / (it->second.first / it->second.second);
    ++n;
  }
  if (compared != nullptr) *compared = n;
  return n > 0 ? sum / static_cast<double>(n) : 0;
}

// How varied the pitch targets are: the number of distinct values and the
// share of the two most frequent.
struct TargetSpread {
  size_t count = 0;
  size_t distinct = 0;
  double top_two_share = 0;
};

inline TargetSpread SpreadOfTargets(const std::vector<Utterance>& utterances) {
  std::map<long, size_t> counts;
  TargetSpread t;
  for (const Utterance& u : utterances) {
    for (const PitchPoint& p : u.pitch) ++counts[std::lround(p.hz)], ++t.count;
  }
  std::vector<size_t> n;
  for (const auto& [hz, c] : counts) n.push_back(c);
  std::sort(n.rbegin(), n.rend());
  t.distinct = n.size();
  if (t.count > 0)
    t.top_two_share =
        static_cast<double>(n[0] + (n.size() > 1 ? n[1] : 0)) / static_cast<double>(t.count);
  return t;
}

// A pitch track of natural speech: frames every 5 ms of 40 ms, the
// normalised correlation of a low-passed copy over periods of 70 to 300 Hz;
// a frame is voiced when its best correlation passes 0.75 and it is no more
// than 35 dB below the loudest frame.
inline std::vector<PitchPoint> TrackPitch(std::span<const float> x, int rate) {
  // Two one-pole low-passes at 600 Hz: the fundamental and the first
  // harmonics, not the formants.
  std::vector<float> y(x.begin(), x.end());
  const double a = std::exp(-2 * std::numbers::pi * 600.0 / rate);
  for (int pass = 0; pass < 2; ++pass) {
    double s = 0;
    for (float& v : y) v = static_cast<float>(s = (1 - a) * v + a * s);
  }
  const long hop = rate / 200, window = rate / 25;
  const long min_lag = rate / 300, max_lag = rate / 70;
  std::vector<double> energy;
  for (long at = 0; at + window + max_lag < static_cast<long>(y.size()); at += hop) {
    double e = 0;
    for (long i = 0; i < window; ++i) e += y[at + i] * y[at + i];
    energy.push_back(e);
  }
  const double loudest = energy.empty() ? 0 : *std::max_element(energy.begin(), energy.end());
  std::vector<PitchPoint> track;
  for (size_t f = 0; f < energy.size(); ++f) {
    if (energy[f] <= 0 || energy[f] < loudest * std::pow(10.0, -3.5)) continue;
    const long at = static_cast<long>(f) * hop;
    std::vector<double> r(max_lag + 1, 0.0);
    for (long lag = min_lag; lag <= max_lag; ++lag) {
      double xy = 0, yy = 0;
      for (long i = 0; i < window; ++i) {
        xy += y[at + i] * y[at + i + lag];
        yy += y[at + i + lag] * y[at + i + lag];
      }
      r[lag] = yy > 0 ? xy / std::sqrt(energy[f] * yy) : 0;
    }
    const long best = std::max_element(r.begin() + min_lag, r.end()) - r.begin();
    if (r[best] < 0.75) continue;
    // The shortest lag nearly as good as the best avoids octave errors.
    long lag = best;
    for (long l = min_lag + 1; l < best; ++l) {
      if (r[l] >= 0.9 * r[best] && r[l] >= r[l - 1] && r[l] >= r[l + 1]) {
        lag = l;
        break;
      }
    }
    track.push_back({(static_cast<double>(at) + window / 2.0) * 1000.0 / rate,
                     static_cast<double>(rate) / static_cast<double>(lag)});
  }
  return track;
}

}  // namespace zb::voices::prosody
