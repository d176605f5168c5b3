// Reads speech-dispatcher's output module protocol: the server's bytes on
// standard input are cut into lines (LF-ended, bounded), and the lines into
// commands. A command that carries data (SPEAK, CHAR, KEY, SOUND_ICON) or
// values (SET, AUDIO, LOGLEVEL) opens a block that ends at a line holding a
// single dot; a data line starting with a dot had a second one put before
// it, which is taken off here.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zb::speechd {

// The longest line kept; the rest of a longer line is dropped and the line
// is marked as cut.
inline constexpr size_t kMaxLineBytes = 64 * 1024;
// The most data a block may carry; a longer one is refused as a whole.
inline constexpr size_t kMaxBlockBytes = 4 * 1024 * 1024;

class LineSplitter {
 public:
  using LineHandler = std::function<void(std::string_view line, bool cut)>;

  // Hands every complete line (without its LF, and without a CR before it)
  // to on_line; an unfinished line waits for more bytes.
  void Feed(std::string_view bytes, const LineHandler& on_line);

 private:
  std::string line_;
  bool cut_ = false;
};

enum class CommandKind {
  kInit,
  kAudio,
  kLogLevel,
  kSet,
  kSpeak,
  kChar,
  kKey,
  kSoundIcon,
  kStop,
  kPause,
  kListVoices,
  kDebug,
  kQuit,
  kUnknown,
};

struct Command {
  CommandKind kind = CommandKind::kUnknown;
  // SPEAK, CHAR, KEY, SOUND_ICON: the data, lines joined by LF; DEBUG: what
  // follows the word; an unknown command: its line.
  std::string text;
  // SET, AUDIO, LOGLEVEL: name=value lines in order.
  std::vector<std::pair<std::string, std::string>> values;
  // The block went past kMaxBlockBytes or held a cut line: refused.
  bool too_long = false;
  bool operator==(const Command&) const = default;
};

class ProtocolParser {
 public:
  struct Step {
    // The reply that opens a block, due at once: the server waits for it
    // before it sends the block.
    std::optional<std::string> opening_reply;
    // A command that is complete.
    std::optional<Command> command;
  };

  // Takes one line (as LineSplitter gives it).
  Step Take(std::string_view line, bool cut = false);

  // Whether a block is open (its lines are data, not commands).
  bool InBlock() const { return block_.has_value(); }

 private:
  std::optional<Command> block_;
  size_t block_bytes_ = 0;
  size_t block_lines_ = 0;
};

}  // namespace zb::speechd
