/*
 * Carries commands from the thread that reads the input to the one that speaks. ReadCommands turns
 * bytes into lines and lines into commands, and Push or Close changes the queue under the lock
 * before posting a message that wakes Next.
 */
#include "speechd_module/command_queue.h"

#include <unistd.h>

#include <cerrno>

#include "platform/system/messages.h"
#include "speechd_module/module_link.h"

namespace zb::speechd {

void CommandQueue::Push(QueuedCommand command) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(command));
  }
  // Posted after the command is in the queue and the lock released, so the woken thread finds it
  // and need not wait for the mutex.
  platform::Post(kModuleWindow, kCommandArrivedMessage);
}

void CommandQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  platform::Post(kModuleWindow, kCommandArrivedMessage);
}

std::optional<QueuedCommand> CommandQueue::Next() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      // Tested before closed_, so commands read before the input ended are still handed out.
      if (!commands_.empty()) {
        QueuedCommand c = std::move(commands_.front());
        commands_.pop_front();
        return c;
      }
      if (closed_) return std::nullopt;
    }
    // Every post wakes the wait: a command, a closed queue, or sound.
    platform::WaitMessage();
    // Runs without the lock, so the reader can go on pushing while message handlers work.
    Console().PumpAllMessages();
  }
}

void ReadCommands(int fd, ProtocolWriter& writer, StopSignal& stop, CommandQueue& queue) {
  // Held while input may still come, so that waits never conclude that
  // nothing can arrive.
  platform::OutsideWork reading;
  // Splitter and parser outlive a single read, as a line or block may arrive in pieces.
  LineSplitter lines;
  ProtocolParser parser;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // A read error other than an interruption ends the input just as its end does.
    if (n <= 0) break;
    lines.Feed(std::string_view(buffer, static_cast<size_t>(n)),
               [&](std::string_view line, bool cut) {
                 ProtocolParser::Step step = parser.Take(line, cut);
                 if (step.opening_reply) writer.Write(*step.opening_reply);
                 if (!step.command) return;
                 QueuedCommand queued{std::move(*step.command), 0};
                 switch (queued.command.kind) {
                   case CommandKind::kSpeak:
                   case CommandKind::kChar:
                   case CommandKind::kKey:
                   case CommandKind::kSoundIcon:
                     queued.message = stop.MessageRead();
                     break;
                   case CommandKind::kStop:
                     // Noted before the command is queued, so the stop is known while the speaking
                     // thread is still busy with an earlier message.
                     stop.StopRead();
                     break;
                   case CommandKind::kPause:
                     stop.PauseRead();
                     break;
                   default:
                     break;
                 }
                 queue.Push(std::move(queued));
               });
  }
  queue.Close();
}

}  // namespace zb::speechd
