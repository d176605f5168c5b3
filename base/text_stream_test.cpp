/*
 * Checks how the streams cut their output into chunks, what an unbound input answers, and how line
 * ends come out of the terminal writer. Lambdas stand in for the sink and the reader, and a
 * temporary file for the terminal.
 */
#include "base/text_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zb {
namespace {

TEST(TextOutput, FlushesAtTheEndOfEachWriteAndWhenTheBufferIsFull) {
  TextOutput out;
  std::vector<std::string> chunks;
  int flushes = 0;
  out.Bind([&](std::string_view b) { chunks.emplace_back(b); }, [&] { ++flushes; });
  flushes = 0;
  out.Write("ab");
  // The text and its line end are appended separately but reach the sink as one chunk.
  out.WriteLn("c");
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0], "ab");
  EXPECT_EQ(chunks[1], "c\r\n");
  EXPECT_EQ(flushes, 2);

  chunks.clear();
  // Filling the buffer sends 128 bytes twice; the flush that ends Write sends the other 44.
  out.Write(std::string(300, 'x'));
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].size(), 128u);
  EXPECT_EQ(chunks[1].size(), 128u);
  EXPECT_EQ(chunks[2].size(), 44u);
}

TEST(TextInput, ReadsThroughItsBinding) {
  TextInput in;
  EXPECT_EQ(in.ReadLine(), "");
  in.Bind([] { return std::string("linha"); });
  EXPECT_EQ(in.ReadLine(), "linha");
}

TEST(TerminalWriter, WritesUtf8WithPlainLineEndsAcrossCalls) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  TerminalWriter writer(file);
  // The CR ending this call is held and then dropped by the LF that opens the next. The CR before
  // "c" has no LF after it and is written.
  writer.Write("a\xE7\r");
  writer.Write("\nb\rc\r\n");
  std::rewind(file);
  char buffer[64] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer, file);
  std::fclose(file);
  EXPECT_EQ(std::string(buffer, n), "a\xC3\xA7\nb\rc\n");
}

}  // namespace
}  // namespace zb
