// Bytes typed or piped on standard input, read without blocking the
// program: a wait for them can be cut short from any thread.
#pragma once

#include <memory>
#include <string>

namespace zb::platform {

class StandardInput {
 public:
  // Made before any descriptor or handle of the program's own exists, so
  // that a closed standard input is seen as closed.
  StandardInput();
  ~StandardInput();
  StandardInput(const StandardInput&) = delete;
  StandardInput& operator=(const StandardInput&) = delete;

  // Whether standard input can give keys at all: a terminal (console), a
  // pipe or a file.
  bool GivesKeys() const;

  enum class Result {
    kBytes,    // bytes were appended
    kNothing,  // none yet (a poll, or the wait was cut short)
    kEnded,    // the end of input: nothing more will come
  };
  // Appends what has been read; with wait, first waits until there is
  // something or Wake is called.
  Result Read(bool wait, std::string& bytes);

  // Any thread: cuts a waiting Read short.
  void Wake();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zb::platform
