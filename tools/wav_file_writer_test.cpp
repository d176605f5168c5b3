/*
 * Checks the streamed WAV writer against real files in a temporary folder: a committed sound, one
 * dropped halfway, one whose folder is missing, and one that replaces an earlier file. Expected
 * bytes are built with the same MakeWaveHeader the writer uses, so these tests cover sizes, order
 * and file names, not the header's layout.
 */
#include "tools/wav_file_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/wav_header.h"
#include "tests/temp_folder.h"

namespace zb::tools {
namespace {

using zb::testing::ReadBytes;
using zb::testing::TempFolder;

std::string Header(uint32_t data_size) {
  std::vector<uint8_t> header(kWaveHeaderSize);
  MakeWaveHeader(header, data_size, 16000, 16, 1);
  return std::string(header.begin(), header.end());
}

TEST(StreamedWavFile, TheFileIsTheWholeSoundBehindItsHeader) {
  const TempFolder dir;
  const auto file = dir / "out.wav";
  const std::vector<uint8_t> a = {1, 2, 3, 4}, b = {5, 6}, c(1000, 7);
  {
    // The inner scope runs the destructor before the file is read, which shows that it leaves a
    // committed file in place.
    StreamedWavFile wav(file, 16000, 16, 1);
    for (const auto* block : {&a, &b, &c}) wav.Append(*block);
    ASSERT_TRUE(wav.ok());
    ASSERT_TRUE(wav.Commit());
  }
  // 4 + 2 + 1000 = 1006 data bytes, in the order they were appended.
  const std::string expected =
      Header(1006) + "\x01\x02\x03\x04\x05\x06" + std::string(1000, '\x07');
  EXPECT_EQ(ReadBytes(file), expected);
  EXPECT_FALSE(std::filesystem::exists(StreamedWavFile::TemporaryName(file)));
}

TEST(StreamedWavFile, AnInterruptedWriteLeavesNoWavThatLooksWhole) {
  const TempFolder dir;
  const auto file = dir / "out.wav";
  dir.Write("out.wav", "an earlier file");
  const auto temporary = StreamedWavFile::TemporaryName(file);
  {
    StreamedWavFile wav(file, 16000, 16, 1);
    wav.Append(std::vector<uint8_t>(32000, 9));
    // Meanwhile the name holds what it held, and the file being written
    // says it holds no sound.
    EXPECT_EQ(ReadBytes(file), "an earlier file");
    ASSERT_TRUE(std::filesystem::exists(temporary));
    const std::string partial = ReadBytes(temporary);
    // The stream is still open, so the header is on disk only because 32000 bytes overflow the
    // usual stream buffers; a much smaller block could leave the file empty here.
    ASSERT_GE(partial.size(), kWaveHeaderSize);
    EXPECT_EQ(partial.substr(0, kWaveHeaderSize), Header(0));
  }
  // Ended without Commit: nothing is left of it.
  EXPECT_FALSE(std::filesystem::exists(temporary));
  EXPECT_EQ(ReadBytes(file), "an earlier file");
}

TEST(StreamedWavFile, AFileThatCannotBeMadeFailsAndLeavesNothing) {
  const TempFolder dir;
  const auto file = dir / "no such folder" / "out.wav";
  StreamedWavFile wav(file, 16000, 16, 1);
  EXPECT_FALSE(wav.ok());
  // With ok() already false, this returns before touching the stream.
  wav.Append(std::vector<uint8_t>(10, 1));
  EXPECT_FALSE(wav.Commit());
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(StreamedWavFile::TemporaryName(file)));
}

TEST(StreamedWavFile, ACommittedFileReplacesAnEarlierOne) {
  const TempFolder dir;
  const auto file = dir / "out.wav";
  dir.Write("out.wav", "an earlier file");
  StreamedWavFile wav(file, 16000, 16, 1);
  // No Append came first, so the result is a bare header with a data size of 0.
  EXPECT_TRUE(wav.Commit());
  EXPECT_EQ(ReadBytes(file), Header(0));
  // Only once.
  EXPECT_FALSE(wav.Commit());
  EXPECT_EQ(ReadBytes(file), Header(0));
}

}  // namespace
}  // namespace zb::tools
