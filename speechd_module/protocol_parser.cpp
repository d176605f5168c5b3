/*
 * Works in two stages: the splitter gathers bytes into bounded lines and calls its handler at each
 * line end, and the parser takes those lines one at a time. Outside a block a line is matched
 * against the word tables; a block word stores a half-built command and yields only its opening
 * reply. Later lines go into that command until the closing dot moves it out.
 */
#include "speechd_module/protocol_parser.h"

#include <algorithm>

namespace zb::speechd {
namespace {

struct BlockCommand {
  std::string_view word;
  CommandKind kind;
  const char* opening_reply;
};

constexpr BlockCommand kBlockCommands[] = {
    {"SPEAK", CommandKind::kSpeak, "202 OK RECEIVING MESSAGE\n"},
    {"CHAR", CommandKind::kChar, "202 OK RECEIVING MESSAGE\n"},
    {"KEY", CommandKind::kKey, "202 OK RECEIVING MESSAGE\n"},
    {"SOUND_ICON", CommandKind::kSoundIcon, "202 OK RECEIVING MESSAGE\n"},
    {"SET", CommandKind::kSet, "203 OK RECEIVING SETTINGS\n"},
    {"AUDIO", CommandKind::kAudio, "207 OK RECEIVING AUDIO SETTINGS\n"},
    {"LOGLEVEL", CommandKind::kLogLevel, "207 OK RECEIVING LOGLEVEL SETTINGS\n"},
};

struct LineCommand {
  std::string_view word;
  CommandKind kind;
};

constexpr LineCommand kLineCommands[] = {
    {"INIT", CommandKind::kInit},   {"STOP", CommandKind::kStop},
    {"PAUSE", CommandKind::kPause}, {"LIST VOICES", CommandKind::kListVoices},
    {"QUIT", CommandKind::kQuit},
};

bool CarriesValues(CommandKind kind) {
  return kind == CommandKind::kSet || kind == CommandKind::kAudio || kind == CommandKind::kLogLevel;
}

}  // namespace

void LineSplitter::Feed(std::string_view bytes, const LineHandler& on_line) {
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    // line_ never grows past kMaxLineBytes, so this cannot wrap; once the line is full, further
    // bytes only mark it as cut.
    const size_t room = kMaxLineBytes - line_.size();
    if (piece.size() > room) cut_ = true;
    line_.append(piece.substr(0, std::min(piece.size(), room)));
    if (end == std::string_view::npos) return;
    std::string_view line(line_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The view points into line_, which is cleared next, so a handler must copy what it wants to
    // keep.
    on_line(line, cut_);
    line_.clear();
    cut_ = false;
    bytes.remove_prefix(end + 1);
  }
}

ProtocolParser::Step ProtocolParser::Take(std::string_view line, bool cut) {
  Step step;
  if (block_) {
    // Compared before the extra dot is taken off, so a data line of two dots does not end the
    // block.
    if (line == ".") {
      step.command = std::move(*block_);
      block_.reset();
      return step;
    }
    Command& c = *block_;
    // The + 1 counts each line's LF, so empty lines use up the bound too.
    if (cut || block_bytes_ + line.size() + 1 > kMaxBlockBytes) c.too_long = true;
    if (c.too_long) {
      // Nothing more is kept of a refused block; its end is still awaited.
      c.text.clear();
      c.values.clear();
      return step;
    }
    block_bytes_ += line.size() + 1;
    if (CarriesValues(c.kind)) {
      const size_t equals = line.find('=');
      // A line without a value names nothing to set.
      if (equals != std::string_view::npos && equals > 0) {
        c.values.emplace_back(line.substr(0, equals), line.substr(equals + 1));
      }
      return step;
    }
    if (line.starts_with("..")) line.remove_prefix(1);
    // Counts lines rather than testing for empty text, so a leading empty line survives: an empty
    // line and then "a" give LF and "a".
    if (block_lines_++ > 0) c.text += '\n';
    c.text.append(line);
    return step;
  }

  for (const BlockCommand& b : kBlockCommands) {
    if (line == b.word) {
      block_ = Command{b.kind, {}, {}, false};
      block_bytes_ = 0;
      block_lines_ = 0;
      step.opening_reply = b.opening_reply;
      return step;
    }
  }
  Command c;
  c.kind = CommandKind::kUnknown;
  for (const LineCommand& l : kLineCommands) {
    if (line == l.word) c.kind = l.kind;
  }
  if (line == "DEBUG" || line.starts_with("DEBUG ")) {
    c.kind = CommandKind::kDebug;
    // Skips "DEBUG " with its space; the min keeps substr from throwing on the bare five-letter
    // word.
    c.text = line.substr(std::min<size_t>(line.size(), 6));
  }
  if (c.kind == CommandKind::kUnknown) c.text = cut ? std::string() : std::string(line);
  step.command = std::move(c);
  return step;
}

}  // namespace zb::speechd
