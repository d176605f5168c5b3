#include "console/settings.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "platform/system/profile.h"

namespace zb {
namespace {

constexpr const char* kSettingsFile = "ZELBAR.INI";
constexpr size_t kBufferSize = 80;
// The screen the default font is fitted to (the console's columns and rows).
constexpr int kDefaultFitColumns = 80;
constexpr int kDefaultFitRows = 25;

bool StartsWithS(std::string_view value) {
  return !value.empty() && (value[0] == 'S' || value[0] == 's');
}

int FirstCode(std::string_view value) {
  return value.empty() ? -1 : static_cast<unsigned char>(value[0]);
}

}  // namespace

std::array<uint8_t, 16> ReadColourTable(std::string_view value) {
  std::array<uint8_t, 16> table{};
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i);
  std::string rest = std::string(value) + ",";
  for (uint8_t& entry : table) {
    const size_t comma = rest.find(',');
    if (comma == std::string::npos) break;
    // The comma is found in the text as it stands, the entry cut from the
    // trimmed text: so a blank beside a comma shifts the cut.
    const std::string trimmed = Trim(rest);
    const IntegerRead number = ReadDecimal(std::string_view(trimmed).substr(0, comma));
    entry = static_cast<uint8_t>(number.value);
    if (!number.complete) break;
    rest.erase(0, comma + 1);
  }
  return table;
}

ConsoleSettings ReadConsoleSettings(const platform::Rect& work_area, platform::Size decoration) {
  ConsoleSettings s;
  // The file is read once for all its keys.
  const platform::ProfileLayers file = platform::ReadProfileText(kSettingsFile);
  auto Read = [&file](std::string_view section, std::string_view key, std::string_view fallback,
                      size_t size = kBufferSize) {
    return platform::LookupProfileString(file, section, key, fallback, size);
  };
  s.colour_remap =
      ReadColourTable(Read("VIDEO", "TABCORES", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"));
  s.colours_fixed = StartsWithS(Read("VIDEO", "CORESFIXAS", "N"));
  s.pixel_scroll = StartsWithS(Read("VIDEO", "LENTO", "N"));

  const int back = LenientDecimal(Read("VIDEO", "CORFUNDO", "0"));
  const std::string text_value = Read("VIDEO", "CORLETRA", "15");
  const int text = text_value.empty() ? 7 : LenientDecimal(text_value);
  s.attribute = static_cast<uint8_t>((back * 16) | text);

  const int mode = FirstCode(Read("BRAILLE", "MODO", "0"));
  s.braille_mode = mode < 0 ? 0 : (mode & 3);
  // A buffer with room for one character.
  const int zoom = FirstCode(Read("VIDEO", "AMPLIF", "2", 2));
  s.zoom_factor = zoom < 0 ? 2 : (zoom & 7);

  s.font_face = Read("VIDEO", "FONTE", "Lucida Console");
  // The defaults scale with the work area, but never beyond the cell that
  // lets 80 x 25 of them, with the window's frame, fit in it: 13 pixels of
  // 1024 would need 1040 for the 80 columns.
  const int room_width = std::max(0, work_area.Width() - decoration.width);
  const int room_height = std::max(0, work_area.Height() - decoration.height);
  const std::string width = Read("VIDEO", "LARGURALETRA", "");
  s.font_width =
      width.empty()
          ? std::max(1, std::min(work_area.Width() * 13 / 1024, room_width / kDefaultFitColumns))
          : LenientDecimal(width);
  const std::string height = Read("VIDEO", "ALTURALETRA", "");
  s.font_height =
      height.empty()
          ? std::max(1, std::min(work_area.Height() * 28 / 734, room_height / kDefaultFitRows))
          : LenientDecimal(height);

  // Only a value that starts with something other than S or s maximizes.
  const std::string corner = Read("VIDEO", "CANTOTELA", "SIM");
  s.maximized = !corner.empty() && !StartsWithS(corner);
  return s;
}

}  // namespace zb
