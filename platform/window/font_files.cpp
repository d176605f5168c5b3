/*
 * Asks fontconfig for its best match to a family name and leaves the caller to judge whether the
 * answer is acceptable. One query serves both the requested face and the generic monospace family;
 * only the last fallback looks at the disk directly.
 */
#include "platform/window/font_files.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "base/text.h"

namespace zb::platform {
namespace {

constexpr const char* kDejaVuSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct Match {
  std::string family;
  std::string file;
};

std::optional<Match> MatchFamily(const std::string& utf8_family) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8_family.c_str()));
  // Both substitutions must come before FcFontMatch, which expects a pattern already completed
  // with the configured rules and defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return std::nullopt;
  std::optional<Match> match;
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
    match = Match{};
    // The pattern owns these strings, so they are copied before it is destroyed below.
    match->file = reinterpret_cast<const char*>(file);
    if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch) {
      match->family = reinterpret_cast<const char*>(family);
    }
  }
  FcPatternDestroy(found);
  return match;
}

}  // namespace

std::optional<std::string> FindFontFile(std::string_view cp1252_face) {
  // fontconfig answers some font for any name: only the asked-for family
  // counts as found.
  const std::string face = Cp1252ToUtf8(Trim(cp1252_face));
  if (!face.empty()) {
    if (auto m = MatchFamily(face); m && EqualsIgnoreAsciiCase(m->family, face)) return m->file;
  }
  // No name comparison here: monospace is an alias, so the family returned is a real font's name.
  if (auto m = MatchFamily("monospace"); m && !m->file.empty()) return m->file;
  std::error_code ec;
  if (std::filesystem::exists(kDejaVuSansMono, ec)) return std::string(kDejaVuSansMono);
  return std::nullopt;
}

}  // namespace zb::platform
