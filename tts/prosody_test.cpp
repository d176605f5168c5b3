/*
 * Checks how prosody files are loaded and which tokens and codes come out of them, using the
 * public functions only. The tests write small files through the fixture, load them, and compare
 * the resulting tables, messages or token lists. Messages are caught from the standard error
 * stream. Literals here are UTF-8 while the code works in Windows-1252, so accented words are
 * converted on the way in and the lists on the way back.
 */
#include "tts/prosody.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "tts/voice_fixture.h"

namespace zb::tts {
namespace {

class ProsodyTest : public VoiceFixture {
 protected:
  // Loads a prosody file written from UTF-8 text and answers the messages
  // shown, in UTF-8.
  bool Load(ProsodySettings& prosody, const std::string& utf8, std::string* messages = nullptr) {
    // The same name serves each call, so a test that loads twice relies on Write replacing the
    // file.
    const auto file = Write("v.pro", utf8);
    ::testing::internal::CaptureStderr();
    // The result is stored rather than asserted here, because the capture has to be ended first:
    // Google Test allows only one capture of the stream at a time.
    const bool ok = prosody.LoadProsody(file);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    // A test that passes no pointer drops the messages, so a mere warning would go unnoticed
    // there.
    if (messages) *messages = shown;
    return ok;
  }

  // Converts a list back so that it can be compared with UTF-8 literals; lists of plain ASCII can
  // be compared without it.
  static std::vector<std::string> Utf8(const std::vector<std::string>& cp1252) {
    std::vector<std::string> out;
    for (const auto& line : cp1252) out.push_back(Cp1252ToUtf8(line));
    return out;
  }
};

// Both comment signs and an empty line stand between the entries, so skipping them is tested along
// with the values.
constexpr const char* kUsualOrder =
    "[DURAÇÃO]\n"
    "a=80\n"
    "; a comment\n"
    "* another\n"
    "\n"
    "r2=45\n"
    "[CHAVES]\n"
    "não=ng\n"
    "casa=SB\n"
    "[PROSÓDIA]\n"
    "HERTZ=200\n"
    "TABHERTZ=80,90,100,110,120,130,140,150,160,170\n"
    "|AR|=345\n";

// Leads to the same tables by another way: lower-case keys, spaces around values, a class cut from
// "NGX" to "NG" and a header with spaces around it. "[OUTRA]" ends the classes, so "ignored",
// which has no "=", is never read as one.
constexpr const char* kReversedOrder =
    "this line lies outside every section\n"
    "[PROSÓDIA]\n"
    "hertz=200\n"
    "tabhertz=80, 90,100,110,120,130,140,150,160, 170\n"
    "|ar|=345\n"
    "[CHAVES]\n"
    "casa = sb\n"
    "NÃO=NGX\n"
    "[OUTRA]\n"
    "ignored\n"
    "  [DURAÇÃO]  \n"
    "a = 80\n"
    "r2=45\n";

TEST_F(ProsodyTest, SectionsLoadInAnyOrder) {
  // One set of expectations serves both texts, so a change to either must keep the same values.
  for (const char* text : {kUsualOrder, kReversedOrder}) {
    ProsodySettings p;
    std::string messages;
    ASSERT_TRUE(Load(p, text, &messages)) << text;
    // Needed besides the result, since a bad duration shows a warning without failing the load.
    EXPECT_EQ(messages, "");
    ASSERT_EQ(p.durations().size(), 2u);
    EXPECT_EQ(p.durations()[0].phoneme, "a");
    EXPECT_EQ(p.durations()[0].milliseconds, 80);
    EXPECT_EQ(p.durations()[1].phoneme, "r2");
    EXPECT_EQ(p.durations()[1].milliseconds, 45);
    EXPECT_EQ(p.LookupWordClass("Casa"), "SB");
    EXPECT_EQ(p.LookupWordClass(Utf8ToCp1252("não")), "NG");
    // "MESA" sorts between "CASA" and "NÃO", so the search stops at a real entry and has to reject
    // it.
    EXPECT_EQ(p.LookupWordClass("mesa"), "");
    EXPECT_EQ(p.hertz(), 200);
    EXPECT_EQ(p.pitch_levels()[0], 80);
    EXPECT_EQ(p.pitch_levels()[9], 170);
    ASSERT_EQ(p.patterns().size(), 1u);
    EXPECT_EQ(p.patterns()[0].prev, "");
    EXPECT_EQ(p.patterns()[0].cur, "AR");
    EXPECT_EQ(p.patterns()[0].next, "");
    EXPECT_EQ(p.patterns()[0].code, "345");
  }
}

TEST_F(ProsodyTest, ErrorsShowTheirMessageAndFail) {
  // Each text holds one error, and the sections read before it are valid. Bare headers are enough
  // for that, as a section may be empty.
  const std::pair<const char*, const char*> cases[] = {
      {"[CHAVES]\n[PROSÓDIA]\n", "ZuvraTts: Duração dos difones errada ou ausente\n"},
      {"[DURAÇÃO]\n[PROSÓDIA]\n", "ZuvraTts: Prosódia: palavras chaves ausentes\n"},
      {"[DURAÇÃO]\n[CHAVES]\n", "ZuvraTts: Prosódia: especificações ausentes\n"},
      // Inside a section a line is not trimmed: this is an entry without "=".
      {"[DURAÇÃO]\na=80\n [CHAVES]\n[CHAVES]\n[PROSÓDIA]\n",
       "ZuvraTts: Configuração da prosódia: fonema errado:  [CHAVES]\n"},
      {"[DURAÇÃO]\n[CHAVES]\ncasa\n[PROSÓDIA]\n",
       "ZuvraTts: Configuração da prosódia: chave errada: casa\n"},
      {"[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n|AR|345\n",
       "ZuvraTts: Configuração da prosódia: chave errada: |AR|345\n"},
      {"[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\nTABHERTZ=80,90,100,110,120,130,140,150,160\n",
       "ZuvraTts: Configuração da prosódia: valor errado: "
       "TABHERTZ=80,90,100,110,120,130,140,150,160\n"},
      {"[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\nTABHERTZ=80,90,x,110,120,130,140,150,160,170\n",
       "ZuvraTts: Configuração da prosódia: valor errado: "
       "TABHERTZ=80,90,x,110,120,130,140,150,160,170\n"},
      {"[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\nHERTZ=alto\n",
       "ZuvraTts: Configuração da prosódia: valor errado: HERTZ=alto\n"},
      // Codes travel as three characters; one of another form is refused.
      {"[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n|AR|=34\n",
       "ZuvraTts: Configuração da prosódia: chave errada: |AR|=34\n"},
      {"[DURAÇÃO]\n[CHAVES]\ncasa=S\n[PROSÓDIA]\n",
       "ZuvraTts: Configuração da prosódia: chave errada: casa=S\n"},
  };
  for (const auto& [text, expected] : cases) {
    // Fresh settings for each case keep one load's state out of the next.
    ProsodySettings p;
    std::string messages;
    EXPECT_FALSE(Load(p, text, &messages)) << text;
    // The whole output is compared, which also proves that loading stopped at the error and showed
    // no second message.
    EXPECT_EQ(messages, expected) << text;
  }
}

TEST_F(ProsodyTest, HeadersAreWindows1252Bytes) {
  // The last header is split into two literals because "D" is a hexadecimal digit: written
  // together, "\xD3D" would be taken as one escape.
  ProsodySettings p;
  // Bytes that are not UTF-8 pass through Write unchanged.
  ASSERT_TRUE(Load(p,
                   "[DURA\xC7\xC3O]\na=90\n[CHAVES]\n[PROS\xD3"
                   "DIA]\n"));
  ASSERT_EQ(p.durations().size(), 1u);
  EXPECT_EQ(p.durations()[0].milliseconds, 90);
}

TEST_F(ProsodyTest, MissingFileIsNotFound) {
  // Load would create a file, so this test captures the messages itself and names a file it has
  // not written.
  ProsodySettings p;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(p.LoadProsody(folder_ / "none.pro"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ZuvraTts: Configuração da prosódia não foi achada\n");
}

TEST_F(ProsodyTest, DurationThatIsNotANumberWarnsAndCountsAsHundred) {
  ProsodySettings p;
  std::string messages;
  ASSERT_TRUE(Load(p, "[DURAÇÃO]\na=abc\nlongname=70\n[CHAVES]\n[PROSÓDIA]\n", &messages));
  // Only "a=abc" is reported; cutting "longname" to two characters happens without a message.
  EXPECT_EQ(messages, "ZuvraTts: Configuração da prosódia: fonema errado: a=abc\n");
  ASSERT_EQ(p.durations().size(), 2u);
  EXPECT_EQ(p.durations()[0].milliseconds, 100);
  EXPECT_EQ(p.durations()[1].phoneme, "lo");
  EXPECT_EQ(p.durations()[1].milliseconds, 70);
}

TEST_F(ProsodyTest, TabHertzTakesTheFirstTenValuesAndLastsUntilReplaced) {
  ProsodySettings p;
  // After the tenth value come an "x" and a closing comma. Neither is parsed, so the line is
  // accepted although "x" is not a number.
  ASSERT_TRUE(Load(p, "[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\nTABHERTZ=0,1,2,3,4,5,6,7,8,9,x,\n"));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p.pitch_levels()[i], i);
  EXPECT_EQ(p.hertz(), 230);
  // A new load without TABHERTZ keeps the levels; HERTZ starts again at 230.
  ASSERT_TRUE(Load(p, "[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\nHERTZ=180\n"));
  EXPECT_EQ(p.hertz(), 180);
  ASSERT_TRUE(Load(p, "[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n"));
  EXPECT_EQ(p.hertz(), 230);
  // This is still the 9 from the first file, two loads later.
  EXPECT_EQ(p.pitch_levels()[9], 9);
}

TEST_F(ProsodyTest, PatternFieldsAreCutAtBars) {
  ProsodySettings p;
  ASSERT_TRUE(Load(p,
                   "[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n"
                   " --||=?22 \n"
                   "ab|cdef = 123\n"
                   "||xx=471\n"));
  ASSERT_EQ(p.patterns().size(), 3u);
  const auto& a = p.patterns()[0];
  // The spaces around the entry and its code are gone, and the two bars leave the other fields
  // empty.
  EXPECT_EQ(a.prev + "/" + a.cur + "/" + a.next + "=" + a.code, "--//=?22");
  const auto& b = p.patterns()[1];
  // "cdef" loses its fourth character, and the missing second bar leaves the last field empty.
  EXPECT_EQ(b.prev + "/" + b.cur + "/" + b.next + "=" + b.code, "AB/CDE/=123");
  const auto& c = p.patterns()[2];
  // Two leading bars leave the first two fields empty, so only the next token's class counts.
  EXPECT_EQ(c.prev + "/" + c.cur + "/" + c.next + "=" + c.code, "//XX=471");
}

TEST_F(ProsodyTest, TablesKeepTheirCapacity) {
  std::string text = "[DURAÇÃO]\n";
  // The names repeat from p0 to p9, so this also shows that repeated phonemes fill the table. The
  // 101st line, with i at 100, is "p0=50" again, the line named in the message.
  for (int i = 0; i < 101; ++i) text += 'p' + std::to_string(i % 10) + "=50\n";
  text += "[CHAVES]\n[PROSÓDIA]\n";
  ProsodySettings p;
  std::string messages;
  EXPECT_FALSE(Load(p, text, &messages));
  EXPECT_EQ(messages, "ZuvraTts: Configuração da prosódia: tabela cheia: p0=50\n");
  // The entries read before the failure stay in the table.
  EXPECT_EQ(p.durations().size(), ProsodySettings::kMaxDurations);
}

TEST_F(ProsodyTest, WordClassesAreFoundInASortedTable) {
  ProsodySettings p;
  // The words are out of order on purpose. Sorted as unsigned bytes, "ÁRVORE" comes after "ZEBRA";
  // a signed comparison would put it first, and the sort and the search have to agree on this.
  ASSERT_TRUE(Load(p,
                   "[DURAÇÃO]\n[CHAVES]\n"
                   "zebra=ZZ\nárvore=AV\nabc=ab\nmar=\ncéu=CEX\n"
                   "[PROSÓDIA]\n"));
  EXPECT_EQ(p.LookupWordClass("ZEBRA"), "ZZ");
  EXPECT_EQ(p.LookupWordClass(Utf8ToCp1252("Árvore")), "AV");
  EXPECT_EQ(p.LookupWordClass("abc"), "AB");
  EXPECT_EQ(p.LookupWordClass(Utf8ToCp1252("céu")), "CE");
  // This word has an entry, but its class is empty, which looks the same as no entry.
  EXPECT_EQ(p.LookupWordClass("mar"), "");
  // The search for "AB" stops at "ABC", so this fails if the final comparison of the words is
  // dropped.
  EXPECT_EQ(p.LookupWordClass("ab"), "");
}

TEST_F(ProsodyTest, TokensOfPlainText) {
  ProsodySettings p;
  ASSERT_TRUE(Load(p, "[DURAÇÃO]\n[CHAVES]\nmar=SB\n[PROSÓDIA]\n"));
  // A single point has the class "..", a run has ".-" and shrinks to one point. The hyphen in
  // "guarda-chuva" gives "[--]-", which differs from a boundary mark only by its text. Empty text
  // and bare spaces still give the opening mark.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"Olá, mundo.", {"[--]", "[XX]Olá", "[,,],", "[XX]mundo", "[..].", "[--]"}},
      {"Fim... ", {"[--]", "[XX]Fim", "[.-].", "[--]"}},
      {"guarda-chuva", {"[--]", "[XX]guarda", "[--]-", "[XX]chuva"}},
      {"o mar? sim!", {"[--]", "[XX]o", "[SB]mar", "[??]?", "[--]", "[XX]sim", "[!!]!", "[--]"}},
      {"", {"[--]"}},
      {"   ", {"[--]"}},
      {"a ..b", {"[--]", "[XX]a", "[.-].", "[--]", "[XX]b"}},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(Utf8(TokeniseForProsody(Utf8ToCp1252(text), p)), expected) << text;
  }
}

TEST_F(ProsodyTest, IntonationCodesWithoutPatterns) {
  ProsodySettings p;
  // The pattern would match both words, so the plain codes below prove that switching patterns off
  // has an effect.
  ASSERT_TRUE(Load(p, "[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n|XX|=471\n"));
  const auto tokens = TokeniseForProsody(Utf8ToCp1252("Olá, mundo."), p);
  const std::vector<std::string> expected = {"555|",      "555|Olá", "555|,",
                                             "555|mundo", "555|.",   "555|"};
  EXPECT_EQ(Utf8(AssignIntonation(tokens, p, false)), expected);
  // The second way to the default code: patterns are on, but the table is empty.
  ProsodySettings none;
  ASSERT_TRUE(Load(none, "[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n"));
  EXPECT_EQ(Utf8(AssignIntonation(tokens, none, true)), expected);
}

TEST_F(ProsodyTest, IntonationCodesFromPatterns) {
  ProsodySettings p;
  ASSERT_TRUE(Load(p, "[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n--||=?22\n|XX|=471\n"));
  // "Olá" follows the opening mark, so "?22" applies and takes the 5 of the "555" before it,
  // giving "522". It would match "|XX|" too, but the earlier pattern wins. "mundo" follows a comma
  // and falls through to "471".
  const auto tokens = TokeniseForProsody(Utf8ToCp1252("Olá, mundo."), p);
  EXPECT_EQ(Utf8(AssignIntonation(tokens, p, true)),
            (std::vector<std::string>{"555|", "522|Olá", "555|,", "471|mundo", "555|.", "555|"}));
}

TEST_F(ProsodyTest, QuestionCodeTakesTheLevelThatEndedTheCodeBefore) {
  ProsodySettings p;
  // "||" matches any token, so it stands last; placed first, it would hide the other two.
  ASSERT_TRUE(Load(p, "[DURAÇÃO]\n[CHAVES]\nmar=SB\n[PROSÓDIA]\n|SB|=437\n|XX|=?11\n||=?99\n"));
  const auto tokens = TokeniseForProsody("o mar azul", p);
  // [--] takes ?99 with the start level 5; o follows with 9; mar sets 7.
  EXPECT_EQ(AssignIntonation(tokens, p, true),
            (std::vector<std::string>{"599|", "911|o", "437|mar", "711|azul"}));
}

TEST_F(ProsodyTest, PatternFieldsMatchWholeClassesOnly) {
  ProsodySettings p;
  // A three-character field never equals a class; the neighbour of the last
  // item is empty and matches only an empty field.
  ASSERT_TRUE(Load(p, "[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n|XXX|=111\n||--=222\n|X|=333\n"));
  // The tokens have the classes "--", "XX", ".." and "--". Only the point is followed by "--", so
  // only it gets "222"; the closing mark has no next token, and "XX" equals neither "XXX" nor "X".
  const auto coded = AssignIntonation(TokeniseForProsody("fim.", p), p, true);
  EXPECT_EQ(coded, (std::vector<std::string>{"555|", "555|fim", "222|.", "555|"}));
}

}  // namespace
}  // namespace zb::tts
