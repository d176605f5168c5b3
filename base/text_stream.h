// The standard output and input text streams of the process. Other code
// prints only through StandardOutput(); what receives the bytes is bound at
// start-up (the terminal by default, the console window once it exists).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace zb {

class TextOutput {
 public:
  static constexpr size_t kBufferSize = 128;
  // Receives the buffered bytes at each flush.
  using Sink = std::function<void(std::string_view)>;
  // Runs after each flush (the console pumps its messages there).
  using AfterFlush = std::function<void()>;

  void Bind(Sink sink, AfterFlush after_flush = {});
  // Buffers the bytes, flushing whenever the buffer fills, and flushes at the
  // end of the operation.
  void Write(std::string_view text);
  void Write(char c) { Write(std::string_view(&c, 1)); }
  // The text followed by the line end CR LF.
  void WriteLn(std::string_view text = {});
  void Flush();

 private:
  void Append(std::string_view text);
  std::string buffer_;
  Sink sink_;
  AfterFlush after_flush_;
};

class TextInput {
 public:
  // Answers one line without its line end.
  using LineReader = std::function<std::string()>;
  void Bind(LineReader reader);
  std::string ReadLine();

 private:
  LineReader reader_;
};

TextOutput& StandardOutput();
TextInput& StandardInput();

// Writes Windows-1252 text to a C stream as UTF-8, with CR LF written as a
// plain line end (the pair may straddle two calls); a lone CR stays.
class TerminalWriter {
 public:
  explicit TerminalWriter(std::FILE* stream) : stream_(stream) {}
  void Write(std::string_view cp1252);

 private:
  std::FILE* stream_;
  bool pending_cr_ = false;
};

}  // namespace zb
