// The diphone synthesizer's letter-to-sound translator: turns a text into a
// UnitString, one bracketed group of slash-separated unit names per word,
// driven by a rules file ("regras.rgr") and an exceptions file
// ("portug.exc") of the voice.
//
// One process-wide translator serves the program: the diphone synthesizer's
// start loads its files with LoadDiphoneRules and LoadDiphoneExceptions, its
// finish calls ReleaseDiphoneRules, and the speech service calls
// TranslateToUnits. With nothing loaded every character takes its default
// output, so translation always works. Tools and tests that want their own
// tables use a RuleTranslator of their own.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "diphone/exceptions.h"
#include "diphone/rules.h"

namespace zb::diphone {

class RuleTranslator {
 public:
  // Empties both tables (the rules and the exception count), then reads the
  // rules file. False only when the file cannot be opened; the tables are
  // then left empty.
  bool LoadRules(const std::filesystem::path& file);

  // Reads the exceptions file (at most kMaxDiphoneExceptions entries). False
  // only when the file cannot be opened; the table is then left empty.
  bool LoadExceptions(const std::filesystem::path& file);

  // Frees every rule; the exceptions stay until the next load.
  void ReleaseRules();

  // The UnitString of text (Windows-1252); empty for an empty text.
  std::string TranslateToUnits(std::string_view text) const;

  const DiphoneRuleTable& rules() const { return rules_; }
  const DiphoneExceptionTable& exceptions() const { return exceptions_; }

 private:
  DiphoneRuleTable rules_;
  DiphoneExceptionTable exceptions_;
};

// The process-wide translator's operations.
bool LoadDiphoneRules(const std::filesystem::path& file);
bool LoadDiphoneExceptions(const std::filesystem::path& file);
void ReleaseDiphoneRules();
std::string TranslateToUnits(std::string_view text);

// Read-only view of the process-wide tables, for tools that report on them.
const RuleTranslator& DiphoneTranslator();

}  // namespace zb::diphone
