/*
 * Tests the count, the clean-up and the composing of prophecies. The composing tests set the
 * random seed themselves and call ComposeFromCurrentSeed, so each run can be repeated, and they
 * compare the draw list, the finished texts, the printed bytes and the log with one another. Some
 * properties are checked over many seeds; two tests instead search for a seed that reaches a
 * wanted template and fail if none does.
 */
#include "prophet/prophecy.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/random_draw.h"

namespace zb {
namespace {

TEST(ProphecyCount, ReadsTheFirstArgumentLeniently) {
  EXPECT_EQ(ReadProphecyCount(std::nullopt), 3);
  struct Case {
    const char* arg;
    int32_t n;
  };
  // "25" is capped at 10 but "-4" has no lower limit. Text without a leading number gives 0, "4x"
  // stops at the x, and "$A" and "0x3" are read as hexadecimal.
  const Case cases[] = {{"10", 10}, {"25", 10}, {"0", 0}, {"-4", -4}, {"abc", 0},
                        {"4x", 4},  {" 2", 2},  {"", 0},  {"$A", 10}, {"0x3", 3}};
  for (const Case& c : cases) EXPECT_EQ(ReadProphecyCount(c.arg), c.n) << c.arg;
}

TEST(CleanUp, PassesInTheirOrder) {
  struct Case {
    const char* in;
    const char* out;
  };
  // In "sim... ok." the walk from the end removes one dot at each of two steps, leaving "sim.
  // ok.", and only then does the capital pass find ". o". The byte E9 is raised at the very start
  // of a text but not after ". ".
  const Case cases[] = {
      {"d\xea aten\xe7\xe3o aa Crian\xe7"
       "a.",
       "D\xea aten\xe7\xe3o \xe0 Crian\xe7"
       "a."},
      {"ligado aaquele que traz o Mal.", "Ligado \xe0quele que traz o Mal."},
      {"ao Carro.", "Ao Carro."},
      {"tudo indica que sim... ok.", "Tudo indica que sim. Ok."},
      {"dizer: \"fim.\".", "Dizer: \"fim\"."},
      {"um. dois. \xe9 tr\xeas.", "Um. Dois. \xe9 tr\xeas."},
      {"\xe9 prov\xe1vel.", "\xc9 prov\xe1vel."},
      {"a", "A"},
      {"", ""},
      {".", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanUpProphecy(c.in), c.out) << c.in;
}

// Collects what is written, split into printed lines.
struct Capture {
  std::string bytes;
  TextOutput out;
  Capture() {
    // The callback holds this object's address, so a Capture has to stay where it was built.
    out.Bind([this](std::string_view b) { bytes += b; });
  }
  // Two line ends in a row give an empty entry, which the wrapping test uses as a separator. Text
  // after the last line end is not returned.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", start)) {
      lines.push_back(bytes.substr(start, p - start));
      start = p + 2;
    }
    return lines;
  }
};

TEST(Compose, NoRowIsDrawnTwiceInARun) {
  for (uint32_t seed = 0; seed < 3000; ++seed) {
    Capture capture;
    ProphecyGenerator g;
    // The product wraps modulo 2^32, and as the multiplier is odd, different loop values still
    // give different seeds.
    SetRandomSeed(seed * 2654435761u);
    // Ten is the highest count ReadProphecyCount returns, so these runs use up the most rows.
    g.ComposeFromCurrentSeed(10, capture.out);
    std::set<std::pair<char, int>> seen;
    for (const auto& d : g.Draws()) {
      ASSERT_TRUE(seen.insert({d.table, d.row}).second) << "seed " << seed;
    }
    ASSERT_EQ(g.ProphecyList().size(), 10u);
  }
}

TEST(Compose, ExpandsDepthFirstInTextOrderAndTidies) {
  for (uint32_t seed = 0; seed < 500; ++seed) {
    Capture capture;
    ProphecyGenerator g;
    SetRandomSeed(seed * 40503u + 7);
    g.ComposeFromCurrentSeed(10, capture.out);
    for (const std::string& p : g.ProphecyList()) {
      EXPECT_EQ(p.find('~'), std::string::npos);
      EXPECT_EQ(p.find(".."), std::string::npos);
      EXPECT_EQ(p.find(".\""), std::string::npos);
      EXPECT_EQ(p.find("aa"), std::string::npos);
      ASSERT_FALSE(p.empty());
      EXPECT_FALSE(p[0] >= 'a' && p[0] <= 'z');
      EXPECT_NE(static_cast<unsigned char>(p[0]), 0xE9u);
      // Every template ends with a full stop, and the clean-up drops only dots that stand before
      // another dot or a quote.
      EXPECT_EQ(p.back(), '.');
    }
  }
}

TEST(Compose, TheDrawsFollowTheTextOrder) {
  // Find a run whose first template is row 40, "~Q previu que ~P. ...": the
  // agent phrase is drawn (with its own ~E) before the nested template.
  for (uint32_t seed = 0; seed < 200000; ++seed) {
    Capture capture;
    ProphecyGenerator g;
    SetRandomSeed(seed);
    g.ComposeFromCurrentSeed(1, capture.out);
    const auto& d = g.Draws();
    // Row 40 holds both a "~Q" and a "~P", so past this check at least three draws exist and the
    // indexes below are in range.
    if (d[0].table != 'P' || d[0].row != 40) continue;
    EXPECT_EQ(d[1].table, 'Q');
    size_t next = 2;
    // Twelve agent phrases draw a noun phrase of their own; with one of them the template is the
    // fourth draw, otherwise the third.
    if (d[next].table == 'E') ++next;
    EXPECT_EQ(d[next].table, 'P');
    return;
  }
  FAIL() << "no seed drew template 40 first";
}

TEST(Compose, WrapsOnlyAfterASpaceOnceALineHolds61Characters) {
  for (uint32_t seed = 1; seed < 300; ++seed) {
    Capture capture;
    ProphecyGenerator g;
    SetRandomSeed(seed * 97u);
    g.ComposeFromCurrentSeed(10, capture.out);
    const std::vector<std::string> lines = capture.Lines();
    // Rebuild each prophecy from its printed lines; an empty line separates them.
    std::vector<std::string> rebuilt(1);
    for (const std::string& line : lines) {
      if (line.empty()) {
        rebuilt.emplace_back();
        continue;
      }
      const bool broken_here = line.size() >= 61 && line.back() == ' ';
      // No space at column 61 or later except the one the line ends with.
      const size_t late_space = line.find(' ', 60);
      // Index 60 is column 61. On a broken line the first space from there on must be the last
      // character, which shows that the break came at the first chance.
      if (broken_here) {
        EXPECT_EQ(late_space, line.size() - 1) << line;
      } else {
        EXPECT_TRUE(late_space == std::string::npos || line.size() <= 61 ||
                    late_space == line.size() - 1)
            << line;
      }
      rebuilt.back() += line;
    }
    ASSERT_EQ(rebuilt.size(), g.ProphecyList().size());
    for (size_t i = 0; i < rebuilt.size(); ++i) EXPECT_EQ(rebuilt[i], g.ProphecyList()[i]);
  }
}

TEST(Compose, TextLogLayout) {
  {
    Capture capture;
    ProphecyGenerator g;
    g.TextLog() = "T\r\n\r\n";
    g.ComposeFromCurrentSeed(0, capture.out);
    EXPECT_EQ(g.TextLog(), "T\r\n\r\n");
    EXPECT_TRUE(g.ProphecyList().empty());
    EXPECT_EQ(capture.bytes, "");
  }
  {
    Capture capture;
    ProphecyGenerator g;
    g.TextLog() = "T\r\n\r\n";
    // This is the seed that ComposeProphecies would set at 10:30:15.250 UTC.
    SetRandomSeed(37815250);
    g.ComposeFromCurrentSeed(3, capture.out);
    const auto& p = g.ProphecyList();
    ASSERT_EQ(p.size(), 3u);
    // An empty line stands between prophecies, but the last one is followed by a single line end.
    EXPECT_EQ(g.TextLog(), "T\r\n\r\n" + p[0] + "\r\n\r\n" + p[1] + "\r\n\r\n" + p[2] + "\r\n");
  }
}

TEST(Compose, ContractionBeforeAnAgentPhrase) {
  // Template 26 ends "ligado a~Q."; every agent phrase must read contracted.
  for (uint32_t seed = 0; seed < 400000; ++seed) {
    Capture capture;
    ProphecyGenerator g;
    SetRandomSeed(seed);
    g.ComposeFromCurrentSeed(1, capture.out);
    const auto& d = g.Draws();
    // Template 26 holds a "~Q", so once the first half of the condition has passed, d[1] exists.
    if (d[0].row != 26 || d[1].table != 'Q') continue;
    const std::string& p = g.ProphecyList()[0];
    if (d[1].row == 9) {  // "a Criança"
      EXPECT_NE(p.find("ligado \xE0 Crian\xE7"
                       "a."),
                std::string::npos)
          << p;
      return;
    }
  }
  FAIL() << "no seed reached template 26 with \"a Crian\xE7"
            "a\"";
}

}  // namespace
}  // namespace zb
