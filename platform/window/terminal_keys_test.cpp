#include "platform/window/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/messages.h"
#include "platform/window/keys.h"

namespace zb::platform {
namespace {

constexpr uint8_t kShift = kShiftHeld;
constexpr uint8_t kCtrl = kCtrlHeld;
constexpr uint8_t kAlt = kAltHeld;

TerminalKey K(uint8_t vk, uint8_t held = 0, std::optional<uint8_t> text = std::nullopt) {
  return TerminalKey{vk, held, text};
}

std::string Show(const std::vector<TerminalKey>& keys) {
  std::string s;
  for (const TerminalKey& k : keys) {
    s += "[vk " + std::to_string(k.vk) + " held " + std::to_string(k.held_keys);
    if (k.text) s += " text " + std::to_string(*k.text);
    s += "]";
  }
  return s;
}

TEST(TerminalKeys, EachKeyAsTerminalsSendIt) {
  struct Case {
    std::string bytes;
    std::vector<TerminalKey> keys;
  };
  const Case cases[] = {
      // Characters: letters with their key, capitals with Shift, digits,
      // punctuation by itself, accented letters from UTF-8.
      {"a", {K(kVkA, 0, 'a')}},
      {"Z", {K('Z', kShift, 'Z')}},
      {"7", {K('7', 0, '7')}},
      {" ", {K(kVkSpace, 0, ' ')}},
      {",", {K(0, 0, ',')}},
      {"\xC3\xA7", {K(0, 0, 0xE7)}},      // ç
      {"\xC3\x89", {K(0, 0, 0xC9)}},      // É
      {"\xE2\x82\xAC", {K(0, 0, 0x80)}},  // the euro sign
      {"\xE2\x86\x90", {}},               // an arrow the code page lacks
      {"\xE9", {K(0, 0, 0xE9)}},          // a Latin-1 terminal's é
      // Keys with control characters of their own.
      {"\r", {K(kVkReturn)}},
      {"\x7F", {K(kVkBack)}},
      {"\b", {K(kVkBack, kCtrl)}},
      {"\t", {K(kVkTab)}},
      {"\x1B", {K(kVkEscape)}},
      {std::string(1, '\0'), {K(kVkSpace, kCtrl)}},
      // Ctrl with a letter; Ctrl+C is the break.
      {"\x01", {K(kVkA, kCtrl)}},
      {"\x1A", {K('Z', kCtrl)}},
      {"\x03", {K(kVkCancel, kCtrl)}},
      // Cursor keys, normal and application mode, with modifiers.
      {"\x1B[A", {K(kVkUp)}},
      {"\x1B[B", {K(kVkDown)}},
      {"\x1B[C", {K(kVkRight)}},
      {"\x1B[D", {K(kVkLeft)}},
      {"\x1BOA", {K(kVkUp)}},
      {"\x1B[H", {K(kVkHome)}},
      {"\x1B[F", {K(kVkEnd)}},
      {"\x1BOH", {K(kVkHome)}},
      {"\x1B[1;5D", {K(kVkLeft, kCtrl)}},
      {"\x1B[1;2A", {K(kVkUp, kShift)}},
      {"\x1B[1;3C", {K(kVkRight, kAlt)}},
      // The editing keys.
      {"\x1B[1~", {K(kVkHome)}},
      {"\x1B[2~", {K(kVkInsert)}},
      {"\x1B[3~", {K(kVkDelete)}},
      {"\x1B[4~", {K(kVkEnd)}},
      {"\x1B[5~", {K(kVkPrior)}},
      {"\x1B[6~", {K(kVkNext)}},
      {"\x1B[2;2~", {K(kVkInsert, kShift)}},
      {"\x1B[2;5~", {K(kVkInsert, kCtrl)}},
      // Function keys: xterm, the Linux console, rxvt.
      {"\x1BOP", {K(kVkF1)}},
      {"\x1BOS", {K(kVkF1 + 3)}},
      {"\x1B[1;5P", {K(kVkF1, kCtrl)}},
      {"\x1B[15~", {K(kVkF1 + 4)}},
      {"\x1B[17~", {K(kVkF1 + 5)}},
      {"\x1B[21~", {K(kVkF10)}},
      {"\x1B[23~", {K(kVkF11)}},
      {"\x1B[24~", {K(kVkF12)}},
      {"\x1B[[A", {K(kVkF1)}},
      {"\x1B[[E", {K(kVkF1 + 4)}},
      {"\x1B[11~", {K(kVkF1)}},
      {"\x1B[23;6~", {K(kVkF11, kCtrl | kShift)}},
      {"\x1B[24;6~", {K(kVkF12, kCtrl | kShift)}},
      {"\x1B[23;7~", {K(kVkF11, kCtrl | kAlt)}},
      {"\x1B[23^", {K(kVkF11, kCtrl)}},
      {"\x1B[23@", {K(kVkF11, kCtrl | kShift)}},
      {"\x1B[Z", {K(kVkTab, kShift)}},
      // Alt: Escape before the key or the sequence.
      {"\x1B"
       "a",
       {K(kVkA, kAlt, 'a')}},
      {"\x1B"
       "5",
       {K('5', kAlt, '5')}},
      {"\x1B\x1B[A", {K(kVkUp, kAlt)}},
      {"\x1B\x01", {K(kVkA, kCtrl | kAlt)}},
      // Keys reported with their modifiers by terminals that report all.
      {"\x1B[27;5;106~", {K(kVkA + 9, kCtrl, 'j')}},
      {"\x1B[106;6u", {K(kVkA + 9, kCtrl | kShift, 'j')}},
      // Unknown sequences are skipped whole, and what follows still counts.
      {"\x1B[200~x", {K(kVkA + 23, 0, 'x')}},
      {"\x1B[?1;2cx", {K(kVkA + 23, 0, 'x')}},
      // Several keys at once, in order.
      {"ab\r", {K(kVkA, 0, 'a'), K(kVkA + 1, 0, 'b'), K(kVkReturn)}},
      {"\x1BOP\x1B[A\xC3\xA9", {K(kVkF1), K(kVkUp), K(0, 0, 0xE9)}},
  };
  for (const Case& c : cases) {
    const DecodedKeys d = DecodeTerminalKeys(c.bytes, false);
    EXPECT_EQ(Show(d.keys), Show(c.keys)) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(d.used, c.bytes.size()) << ::testing::PrintToString(c.bytes);
  }
}

TEST(TerminalKeys, AnUnfinishedSequenceWaitsForItsRestWhileMoreMayFollow) {
  struct Case {
    std::string bytes;
    size_t used;  // with more to follow
    std::vector<TerminalKey> now;
    std::vector<TerminalKey> at_the_end;  // when nothing more comes
  };
  const Case cases[] = {
      {"\x1B", 0, {}, {K(kVkEscape)}},
      {"a\x1B", 1, {K(kVkA, 0, 'a')}, {K(kVkA, 0, 'a'), K(kVkEscape)}},
      {"\x1B[", 0, {}, {K(kVkEscape), K(0, 0, '[')}},
      {"\x1B[2", 0, {}, {K(kVkEscape), K(0, 0, '['), K('2', 0, '2')}},
      {"\x1BO", 0, {}, {K(kVkEscape), K('O', kShift, 'O')}},
      {"\xC3", 0, {}, {K(0, 0, 0xC3)}},
      {"x\xE2\x82",
       1,
       {K(kVkA + 23, 0, 'x')},
       {K(kVkA + 23, 0, 'x'), K(0, 0, 0xE2), K(0, 0, 0x82)}},
  };
  for (const Case& c : cases) {
    const DecodedKeys waiting = DecodeTerminalKeys(c.bytes, true);
    EXPECT_EQ(waiting.used, c.used) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(Show(waiting.keys), Show(c.now)) << ::testing::PrintToString(c.bytes);
    const DecodedKeys ended = DecodeTerminalKeys(c.bytes, false);
    EXPECT_EQ(ended.used, c.bytes.size()) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(Show(ended.keys), Show(c.at_the_end)) << ::testing::PrintToString(c.bytes);
  }
  // The rest, once it comes, completes the key.
  const std::string split = "\x1B[2";
  const DecodedKeys first = DecodeTerminalKeys(split, true);
  const DecodedKeys whole = DecodeTerminalKeys(split.substr(first.used) + "4~", true);
  EXPECT_EQ(Show(whole.keys), Show({K(kVkF12)}));
}

TEST(TerminalKeys, LongParametersAreBoundedAndSkipped) {
  const std::string bytes = "\x1B[" + std::string(5000, '9') + ";" + std::string(5000, '1') + "~q";
  const DecodedKeys d = DecodeTerminalKeys(bytes, false);
  EXPECT_EQ(Show(d.keys), Show({K(kVkA + 16, 0, 'q')}));
}

}  // namespace
}  // namespace zb::platform
