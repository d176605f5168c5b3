// Commands from the reader's thread to the speaking thread. The reader
// parses standard input, answers a block's opening line at once, notes
// STOP and PAUSE in the StopSignal the moment they arrive, and queues every
// complete command; the speaking thread takes them in order, serving the
// platform's messages while it waits.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "speechd_module/protocol_parser.h"
#include "speechd_module/protocol_writer.h"
#include "speechd_module/stop_signal.h"

namespace zb::speechd {

struct QueuedCommand {
  Command command;
  uint64_t message = 0;  // the StopSignal number of a message
};

class CommandQueue {
 public:
  // Any thread: queues a command and wakes the speaking thread.
  void Push(QueuedCommand command);
  // Any thread: no more commands will come (the input ended).
  void Close();
  // Speaking thread: the next command, waiting for it; nothing once the
  // queue is closed and empty.
  std::optional<QueuedCommand> Next();

 private:
  std::mutex mutex_;
  std::deque<QueuedCommand> commands_;
  bool closed_ = false;
};

// Reader's thread: reads fd to its end, answering opening lines through
// writer, telling stop of STOP and PAUSE, and queueing the commands; then
// closes the queue.
void ReadCommands(int fd, ProtocolWriter& writer, StopSignal& stop, CommandQueue& queue);

}  // namespace zb::speechd
