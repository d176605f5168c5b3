/*
 * Turns espeak-ng's timed reading of a fixed page into text lines of phone, milliseconds and, for
 * vowels, a pitch point. An event lasts until the next one starts; it is mapped to one or more
 * phones by a table or by the phone set, and they share its time equally. The last phone, its time
 * and its target are carried through the loop because a nasal coda that follows rewrites the line
 * already stored. A silence restarts the pitch fall.
 */
#include "bench/page_phonemes.h"

#include <map>

#include "voices/builder/espeak_session.h"
#include "voices/builder/phoneme_set.h"

namespace zb::bench {
namespace {

// espeak diphthongs, each as our vowel and glide.
const std::map<std::string, std::vector<std::string>> kSplit = {
    {"aI", {"a", "y"}}, {"aU", {"a", "w"}}, {"eI", {"e", "y"}}, {"EI", {"E", "y"}},
    {"oI", {"o", "y"}}, {"OI", {"O", "y"}}, {"uI", {"u", "y"}}, {"eU", {"e", "w"}},
    {"EU", {"E", "w"}}, {"iU", {"i", "w"}}, {"eIN", {"enj"}},   {"iN", {"in"}},
    {"oN", {"on"}},     {"uN", {"un"}},     {"u~N", {"un"}},    {"e~N", {"en"}},
    {"&~N", {"an"}},    {"aN", {"an"}},     {"eN", {"en"}},     {"*@-", {"r"}},
    {"l", {"l"}},       {"l/", {"w"}},      {"r", {"r2"}},      {"x", {"R"}},
};

std::vector<std::string> OurPhones(const std::string& espeak) {
  // The table goes first, so its entries win over a phone of the set with the same event. The
  // answer holds at least one phone, which the caller needs: it reads element 0 and divides by the
  // size.
  if (auto it = kSplit.find(espeak); it != kSplit.end()) return it->second;
  for (const auto& p : voices::PhoneSet()) {
    if (p.events.size() == 1 && p.events[0] == espeak) return {p.name};
  }
  return {"_"};
}

std::string Line(const std::string& phone, double ms, int target) {
  // Fractions of a millisecond are cut off, and a target of 0 means no pitch point: a, 80.9 and
  // 120 give "a 80 50 120", the 120 Hz standing halfway through the phone.
  std::string line = phone + " " + std::to_string(static_cast<int>(ms));
  if (target > 0) line += " 50 " + std::to_string(target);
  return line + "\r\n";
}

}  // namespace

const std::string& PortuguesePage() {
  static const std::string page =
      "Assim falou o Vozaviv. O futuro não se escreve na areia, mas na paciência de quem "
      "espera. Você vai encontrar um caminho novo quando menos esperar, e as pessoas que "
      "caminham ao seu lado vão perceber a mudança antes de você. Não tenha medo das "
      "perguntas difíceis: elas abrem portas que a pressa mantém fechadas. Neste mês, uma "
      "notícia chegará pela manhã, trazida por alguém que fala pouco e escuta muito. Guarde "
      "o dinheiro que sobrar, mas não guarde as palavras boas: diga-as hoje. A sorte prefere "
      "quem trabalha com calma e dorme cedo. Quando a chuva vier, não corra; aprenda o nome "
      "de cada gota e conte-as até o sol voltar. Um velho amigo lembrará de você num dia de "
      "festa, e essa lembrança valerá mais do que um presente. Cuidado com as promessas feitas "
      "depressa, porque elas pesam mais do que parecem. O seu coração conhece o caminho; "
      "deixe que ele fale mais alto do que o medo. Antes do fim do ano, você rirá de uma "
      "preocupação que hoje parece enorme. Será que você está pronto para ouvir o que as "
      "estrelas dizem? Então escute com atenção, porque elas falam baixo e nunca repetem.";
  return page;
}

std::vector<std::string> PagePhonemeLines(voices::EspeakSession& voice) {
  const auto utterance = voice.Speak(PortuguesePage());
  const double totalMs = utterance.samples.size() * 1000.0 / utterance.sample_rate;
  std::vector<std::string> lines;
  double phraseStart = 0;
  std::string lastPhone;
  double lastMs = 0;
  int lastTarget = 0;
  for (size_t i = 0; i < utterance.phonemes.size(); ++i) {
    const auto& e = utterance.phonemes[i];
    if (e.name == ";") continue;
    const double end =
        i + 1 < utterance.phonemes.size() ? utterance.phonemes[i + 1].millisecond : totalMs;
    // An event stamped later than its successor gets 0, not a negative time.
    const double ms = std::max(0.0, end - e.millisecond);
    if (e.name == "N" && !lines.empty()) {
      // espeak's nasal coda: our nasal vowels hold it, so its time goes to
      // the vowel before, which becomes nasal.
      static const std::map<std::string, std::string> kNasal = {
          {"a", "an"}, {"e", "en"}, {"i", "in"}, {"o", "on"}, {"u", "un"}};
      // An a of 80 ms followed by N of 40 ms becomes an of 120 ms with the a's pitch target kept.
      // A last phone outside the table, such as the glide of a diphthong, keeps its name but still
      // takes the time.
      if (auto it = kNasal.find(lastPhone); it != kNasal.end()) lastPhone = it->second;
      lastMs += ms;
      lines.back() = Line(lastPhone, lastMs, lastTarget);
      continue;
    }
    auto phones = OurPhones(e.name);
    // A syllable-final l is the glide w in Brazilian Portuguese.
    const bool vowelNext = i + 1 < utterance.phonemes.size() &&
                           voices::FindPhone(OurPhones(utterance.phonemes[i + 1].name)[0]) &&
                           voices::FindPhone(OurPhones(utterance.phonemes[i + 1].name)[0])->kind ==
                               voices::PhoneKind::kVowel;
    // An l that ends the whole reading counts as syllable-final too; a diphthong after it is
    // judged by its first phone.
    if (e.name == "l" && !vowelNext) phones = {"w"};
    for (const auto& phone : phones) {
      const auto* def = voices::FindPhone(phone);
      int target = 0;
      if (phone == "_") {
        phraseStart = end;
      } else if (def && def->kind == voices::PhoneKind::kVowel) {
        // A gentle fall from 130 to 95 Hz over each phrase.
        target = static_cast<int>(std::max(95.0, 130.0 - (e.millisecond - phraseStart) / 60.0));
      }
      lastPhone = phone;
      lastMs = ms / phones.size();
      lastTarget = target;
      lines.push_back(Line(phone, lastMs, target));
    }
  }
  lines.push_back("#\r\n");
  return lines;
}

}  // namespace zb::bench
