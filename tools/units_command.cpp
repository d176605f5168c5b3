// zelbar units [--rules FILE] [--exceptions FILE] [--] TEXT: prints the unit
// string the diphone synthesizer's translator makes of TEXT. Without the
// options "regras.rgr" and "portug.exc" of the diphone folder the settings
// name (DIRDIFONES) are used, as the synthesizer reads them; a file that
// cannot be opened is reported and translation goes on without it, as the
// translator does with no tables.
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/text.h"
#include "diphone/translate.h"
#include "platform/system/paths.h"
#include "tools/command.h"
#include "tools/installed_voice.h"

namespace {
namespace fs = std::filesystem;

void ReportUnopened(const char* what, const fs::path& file) {
  std::fprintf(stderr, "zelbar units: cannot open the %s file %s; going on without it\n", what,
               zb::platform::Utf8OfPath(file).c_str());
}

int RunUnits(std::span<const std::string> args, std::span<const std::string> bytes) {
  fs::path rules;
  fs::path exceptions;
  std::string text;
  bool have_text = false;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_done && arg == "--") {
      options_done = true;
      continue;
    }
    if (!options_done && (arg == "--rules" || arg == "--exceptions")) {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "zelbar units: %s needs a file name\n", arg.c_str());
        return 2;
      }
      // File names go to the file system byte for byte, as given.
      const fs::path file = zb::platform::PathFromUtf8(bytes[++i]);
      (arg == "--rules" ? rules : exceptions) = file;
      continue;
    }
    // Several words on the command line make one text.
    if (have_text) text += ' ';
    text += arg;
    have_text = true;
  }
  if (!have_text) {
    std::fprintf(stderr, "usage: zelbar units [--rules FILE] [--exceptions FILE] [--] TEXT\n");
    return 2;
  }
  if (rules.empty()) rules = zb::tools::InstalledVoiceFile("regras.rgr");
  if (exceptions.empty()) exceptions = zb::tools::InstalledVoiceFile("portug.exc");

  // Rules first: loading them also empties the exceptions.
  if (!zb::diphone::LoadDiphoneRules(rules)) ReportUnopened("rules", rules);
  if (!zb::diphone::LoadDiphoneExceptions(exceptions)) ReportUnopened("exceptions", exceptions);
  zb::tools::PrintLine(zb::diphone::TranslateToUnits(text));
  zb::diphone::ReleaseDiphoneRules();
  return 0;
}

}  // namespace

ZELBAR_COMMAND("units", "[--rules FILE] [--exceptions FILE] [--] TEXT", RunUnits);
