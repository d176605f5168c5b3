/*
 * Feeds short SSML strings to ReadSsml and compares the complete list of pieces, so order, joining
 * and dropped tags are checked together. The three tests cover well-formed messages, entities, and
 * markup that is broken or left open.
 */
#include "speechd_module/ssml_reader.h"

#include <gtest/gtest.h>

namespace zb::speechd {
namespace {

using K = SsmlPiece::Kind;

TEST(SsmlReader, TextMarksAndBreaksInOrder) {
  const struct {
    const char* ssml;
    std::vector<SsmlPiece> pieces;
  } cases[] = {
      {"<speak>Olá, mundo</speak>", {{K::kText, "Olá, mundo", 0}}},
      {"sem marcas", {{K::kText, "sem marcas", 0}}},
      {"<speak>Um <mark name=\"m1\"/> dois</speak>",
       {{K::kText, "Um ", 0}, {K::kMark, "m1", 0}, {K::kText, " dois", 0}}},
      {"<speak>a<mark name='__spd_0'/>b<mark name=\"x\"></mark></speak>",
       {{K::kText, "a", 0}, {K::kMark, "__spd_0", 0}, {K::kText, "b", 0}, {K::kMark, "x", 0}}},
      // Tags the module does not use are left out; their text is spoken.
      {"<speak><s><emphasis level=\"strong\">forte</emphasis></s> e <say-as "
       "interpret-as=\"characters\">ab</say-as></speak>",
       {{K::kText, "forte e ab", 0}}},
      {"<?xml version=\"1.0\"?><speak>x<!-- a <mark name=\"no\"/> --></speak>",
       {{K::kText, "x", 0}}},
      {"a<break time=\"500ms\"/>b<break time=\"1.5s\"/><break strength=\"weak\"/><break/>",
       {{K::kText, "a", 0},
        {K::kBreak, "", 500},
        {K::kText, "b", 0},
        {K::kBreak, "", 1500},
        {K::kBreak, "", 200},
        {K::kBreak, "", 400}}},
      {"<break time=\"99s\"/>", {{K::kBreak, "", 10000}}},
      {"<mark/>sem nome", {{K::kText, "sem nome", 0}}},
      {"", {}},
      {"<speak></speak>", {}},
  };
  // Pieces are compared field by field, so a text must carry a pause of 0 and a break an empty
  // text.
  for (const auto& c : cases) EXPECT_EQ(ReadSsml(c.ssml), c.pieces) << c.ssml;
}

// The rejected references must come back letter by letter: zero, a surrogate, a number past
// 0x10FFFF and one without digits. "&#231;" is 0xE7 and becomes the two UTF-8 bytes C3 A7.
TEST(SsmlReader, EntitiesAreDecoded) {
  const struct {
    const char* ssml;
    const char* text;
  } cases[] = {
      {"&lt;b&gt; &amp; &quot;x&quot; &apos;", "<b> & \"x\" '"},
      {"&#231;&#xE3;o &#X41;", "\xC3\xA7\xC3\xA3o A"},
      {"R&D &unknown; &#0; &#xD800; &#x110000; &#;", "R&D &unknown; &#0; &#xD800; &#x110000; &#;"},
      {"fim &", "fim &"},
      {"<![CDATA[a <b> &amp;]]>", "a <b> &amp;"},
  };
  for (const auto& c : cases) {
    const auto pieces = ReadSsml(c.ssml);
    // Must stop the test on failure, since the next line reads pieces[0]. It also shows that
    // entities do not split a text.
    ASSERT_EQ(pieces.size(), 1u) << c.ssml;
    EXPECT_EQ(pieces[0].text, c.text) << c.ssml;
  }
}

// An unclosed "<" or comment turns the rest into text, joined to what came before, while an
// unclosed CDATA section loses its opening.
TEST(SsmlReader, BrokenMarkupIsTextOrLeftOut) {
  const struct {
    const char* ssml;
    std::vector<SsmlPiece> pieces;
  } cases[] = {
      {"a < b", {{K::kText, "a < b", 0}}},
      {"a <!-- sem fim", {{K::kText, "a <!-- sem fim", 0}}},
      // A quote left open names no mark; the tag still ends at ">".
      {"<mark name=\"aberto/>x", {{K::kText, "x", 0}}},
      {"<![CDATA[sem fim", {{K::kText, "sem fim", 0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadSsml(c.ssml), c.pieces) << c.ssml;
}

}  // namespace
}  // namespace zb::speechd
