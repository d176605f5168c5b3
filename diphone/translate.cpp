/*
 * Turns text into bracketed unit groups. Letters are mapped first; then words are cut off in turn,
 * swapped for their exception if they have one, stress-marked, and either spelled or run through
 * the rules. The free functions forward to one shared translator. Rules go in before exceptions,
 * since loading rules empties the exception table.
 */
#include "diphone/translate.h"

#include "diphone/letter_map.h"
#include "diphone/stress.h"
#include "diphone/words.h"

namespace zb::diphone {

bool RuleTranslator::LoadRules(const std::filesystem::path& file) {
  // Loading the rules starts the voice afresh: the exceptions go too, and
  // the exceptions loader that follows fills them again.
  exceptions_.Clear();
  return rules_.Load(file);
}

bool RuleTranslator::LoadExceptions(const std::filesystem::path& file) {
  return exceptions_.Load(file);
}

void RuleTranslator::ReleaseRules() {
  rules_.Clear();
}

std::string RuleTranslator::TranslateToUnits(std::string_view text) const {
  std::string result;
  const std::string mapped = MapLetters(text);
  size_t position = 0;
  while (std::optional<DiphoneWord> word = NextWord(mapped, position)) {
    // Replacing comes before stress marking, so the mark falls on the replacement text;
    // vowel_count and accent still describe the word as it was read.
    word->text = LookupDiphoneException(exceptions_, word->text);
    MarkStress(*word);
    if (IsSpelledWord(word->text)) {
      SpellWord(word->text, result);
    } else {
      TranslateWord(rules_, word->text, result);
    }
  }
  return result;
}

namespace {
RuleTranslator& ProcessTranslator() {
  static RuleTranslator translator;
  return translator;
}
}  // namespace

bool LoadDiphoneRules(const std::filesystem::path& file) {
  return ProcessTranslator().LoadRules(file);
}

bool LoadDiphoneExceptions(const std::filesystem::path& file) {
  return ProcessTranslator().LoadExceptions(file);
}

void ReleaseDiphoneRules() {
  ProcessTranslator().ReleaseRules();
}

std::string TranslateToUnits(std::string_view text) {
  return ProcessTranslator().TranslateToUnits(text);
}

const RuleTranslator& DiphoneTranslator() {
  return ProcessTranslator();
}

}  // namespace zb::diphone
