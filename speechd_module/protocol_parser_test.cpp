/*
 * Drives the splitter and the parser together, mostly through one helper that feeds a whole input
 * and collects the opening replies and finished commands. The cases cover command words, blocks
 * and their closing dot, name and value lines, input in single bytes, and both size bounds. After
 * a refused line or block they also check that the next command is still understood.
 */
#include "speechd_module/protocol_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zb::speechd {
namespace {

struct Parsed {
  std::vector<std::string> replies;
  std::vector<Command> commands;
};

// Uses a fresh splitter and parser on each call, so no open block or partial line carries over
// between inputs. A last line without its LF never reaches the parser.
Parsed ParseAll(std::string_view input) {
  Parsed out;
  LineSplitter lines;
  ProtocolParser parser;
  lines.Feed(input, [&](std::string_view line, bool cut) {
    auto step = parser.Take(line, cut);
    if (step.opening_reply) out.replies.push_back(*step.opening_reply);
    if (step.command) out.commands.push_back(*step.command);
  });
  return out;
}

TEST(ProtocolParser, LineCommandsByTheirWords) {
  // The last rows fix the matching rules: a CR before the LF is ignored, case matters, a word must
  // fill the whole line, and an empty line counts as an unknown command.
  const struct {
    const char* line;
    CommandKind kind;
  } cases[] = {
      {"INIT\n", CommandKind::kInit},        {"STOP\n", CommandKind::kStop},
      {"PAUSE\n", CommandKind::kPause},      {"LIST VOICES\n", CommandKind::kListVoices},
      {"QUIT\n", CommandKind::kQuit},        {"DEBUG ON /tmp/x\n", CommandKind::kDebug},
      {"QUIT\r\n", CommandKind::kQuit},      {"quit\n", CommandKind::kUnknown},
      {"SPEAKING\n", CommandKind::kUnknown}, {"\n", CommandKind::kUnknown},
  };
  for (const auto& c : cases) {
    const Parsed p = ParseAll(c.line);
    // ASSERT rather than EXPECT, since the lines after it index the first command.
    ASSERT_EQ(p.commands.size(), 1u) << c.line;
    EXPECT_EQ(p.commands[0].kind, c.kind) << c.line;
    EXPECT_TRUE(p.replies.empty()) << c.line;
  }
  EXPECT_EQ(ParseAll("DEBUG ON /tmp/x\n").commands[0].text, "ON /tmp/x");
  EXPECT_EQ(ParseAll("HELLO\n").commands[0].text, "HELLO");
}

TEST(ProtocolParser, BlocksAnswerTheirOpeningAtOnceAndEndAtADot) {
  const struct {
    const char* word;
    CommandKind kind;
    const char* reply;
  } cases[] = {
      {"SPEAK", CommandKind::kSpeak, "202 OK RECEIVING MESSAGE\n"},
      {"CHAR", CommandKind::kChar, "202 OK RECEIVING MESSAGE\n"},
      {"KEY", CommandKind::kKey, "202 OK RECEIVING MESSAGE\n"},
      {"SOUND_ICON", CommandKind::kSoundIcon, "202 OK RECEIVING MESSAGE\n"},
      {"SET", CommandKind::kSet, "203 OK RECEIVING SETTINGS\n"},
      {"AUDIO", CommandKind::kAudio, "207 OK RECEIVING AUDIO SETTINGS\n"},
      {"LOGLEVEL", CommandKind::kLogLevel, "207 OK RECEIVING LOGLEVEL SETTINGS\n"},
  };
  for (const auto& c : cases) {
    LineSplitter lines;
    ProtocolParser parser;
    auto step = parser.Take(c.word);
    EXPECT_EQ(step.opening_reply, std::optional<std::string>(c.reply)) << c.word;
    EXPECT_FALSE(step.command) << c.word;
    EXPECT_TRUE(parser.InBlock());
    // For the kinds that carry values this is a pair, for the others plain text; in neither case
    // may it complete the command.
    EXPECT_FALSE(parser.Take("a=1").command);
    step = parser.Take(".");
    ASSERT_TRUE(step.command) << c.word;
    EXPECT_EQ(step.command->kind, c.kind);
    EXPECT_FALSE(parser.InBlock());
  }
}

TEST(ProtocolParser, MessageDataKeepsItsLinesAndLosesTheStuffedDot) {
  // Only one dot is taken off a line: ".." becomes "." and "...dois" becomes "..dois". The empty
  // line before the closing tag has to survive as well.
  const Parsed p = ParseAll("SPEAK\n<speak>um\n..\n...dois\nSTOP\n\n</speak>\n.\nSTOP\n");
  ASSERT_EQ(p.commands.size(), 2u);
  EXPECT_EQ(p.commands[0].kind, CommandKind::kSpeak);
  // Lines inside the block are data, commands' words among them.
  EXPECT_EQ(p.commands[0].text, "<speak>um\n.\n..dois\nSTOP\n\n</speak>");
  EXPECT_EQ(p.commands[1].kind, CommandKind::kStop);
}

TEST(ProtocolParser, SettingsAreNameValuePairsInOrder) {
  // "nonsense" has no equals sign and "=5" no name, so both are dropped. "voice=" keeps an empty
  // value, and "language=pt=br" splits at its first equals sign only.
  const Parsed p = ParseAll("SET\nrate=20\npitch=-10\nvoice=\nnonsense\n=5\nlanguage=pt=br\n.\n");
  ASSERT_EQ(p.commands.size(), 1u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"rate", "20"}, {"pitch", "-10"}, {"voice", ""}, {"language", "pt=br"}};
  EXPECT_EQ(p.commands[0].values, expected);
}

TEST(ProtocolParser, LinesArriveInAnyPieces) {
  LineSplitter lines;
  ProtocolParser parser;
  std::vector<Command> commands;
  const std::string input = "SPEAK\nOlá, mundo\n.\nQUIT\n";
  // One byte per call, so every line is pieced together across calls and even a multi-byte letter
  // is split.
  for (char c : input) {
    lines.Feed(std::string_view(&c, 1), [&](std::string_view line, bool cut) {
      if (auto step = parser.Take(line, cut); step.command) commands.push_back(*step.command);
    });
  }
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].text, "Olá, mundo");
  EXPECT_EQ(commands[1].kind, CommandKind::kQuit);
}

TEST(ProtocolParser, AnOverlongLineIsCutAndItsBlockRefused) {
  // Ten bytes over the line bound: the splitter drops them and marks the line as cut. That alone
  // refuses the block, though it is far below kMaxBlockBytes.
  std::string input = "SPEAK\n" + std::string(kMaxLineBytes + 10, 'a') + "\n.\nINIT\n";
  const Parsed p = ParseAll(input);
  ASSERT_EQ(p.commands.size(), 2u);
  EXPECT_TRUE(p.commands[0].too_long);
  EXPECT_TRUE(p.commands[0].text.empty());
  // The protocol goes on after it.
  EXPECT_EQ(p.commands[1].kind, CommandKind::kInit);

  // An overlong command line is no command at all.
  const Parsed q = ParseAll(std::string(kMaxLineBytes + 1, 'Q') + "\nQUIT\n");
  ASSERT_EQ(q.commands.size(), 2u);
  EXPECT_EQ(q.commands[0].kind, CommandKind::kUnknown);
  // Unlike "HELLO" above, a cut line does not leave its text in the unknown command.
  EXPECT_TRUE(q.commands[0].text.empty());
  EXPECT_EQ(q.commands[1].kind, CommandKind::kQuit);
}

TEST(ProtocolParser, ABlockPastItsBoundIsRefusedWhole) {
  std::string input = "SPEAK\n";
  // Each line stays under the line bound of 65536, so only the sum can refuse the block: at 60001
  // bytes a line with its LF, the 70th passes 4194304.
  const std::string line(60000, 'b');
  while (input.size() < kMaxBlockBytes + 2 * line.size()) input += line + "\n";
  input += ".\n";
  const Parsed p = ParseAll(input);
  // The lines after the refusal are still swallowed up to the dot; otherwise they would come out
  // as unknown commands.
  ASSERT_EQ(p.commands.size(), 1u);
  EXPECT_TRUE(p.commands[0].too_long);
  EXPECT_TRUE(p.commands[0].text.empty());
  // Just under the bound is kept whole.
  const Parsed q = ParseAll("SPEAK\n" + std::string(kMaxLineBytes - 1, 'c') + "\n.\n");
  EXPECT_FALSE(q.commands[0].too_long);
  EXPECT_EQ(q.commands[0].text.size(), kMaxLineBytes - 1);
}

TEST(ProtocolParser, AnUnfinishedLineWaits) {
  // "QUI" has no LF, so it gives no command at all, not even an unknown one.
  const Parsed p = ParseAll("INIT\nQUI");
  ASSERT_EQ(p.commands.size(), 1u);
  EXPECT_EQ(p.commands[0].kind, CommandKind::kInit);
}

}  // namespace
}  // namespace zb::speechd
