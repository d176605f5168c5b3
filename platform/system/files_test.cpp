/*
 * Runs the file functions against real files in temporary folders: reading through drive-letter
 * paths, whole reads under a limit, and whole-file replacement. Odd files such as FIFOs, devices
 * and folders go through the same calls to show that they are refused without waiting. Exact
 * reason strings are compared, so the tests depend on POSIX error texts and on paths such as
 * /dev/zero.
 */
#include "platform/system/files.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/paths.h"
#include "tests/odd_files.h"
#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

using zb::testing::HangGuard;
using zb::testing::MakeOddFiles;
using zb::testing::TempFolder;

TEST(Files, OpenReadSkipAndSize) {
  TempFolder d;
  d.Write("Dados/Arquivo.bin", "0123456789");
  // Drive D stands for the temporary folder here. The path opened next differs in case from the
  // one written, so resolving has to ignore case.
  setenv("ZELBAR_DRIVE_D", d.path().c_str(), 1);
  auto file = InputFile::Open("d:\\dados\\ARQUIVO.BIN");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Size(), 10u);
  uint8_t buffer[4];
  EXPECT_EQ(file->Read(buffer), 4u);
  EXPECT_EQ(buffer[0], '0');
  // The first read left the position at 4 and this moves it to 8, so two of the ten bytes remain.
  EXPECT_TRUE(file->Skip(4));
  EXPECT_EQ(file->Read(buffer), 2u);  // short at the end
  EXPECT_EQ(buffer[1], '9');
  // The position is 10, and 11 would pass the size, so Skip fails without moving.
  EXPECT_FALSE(file->Skip(1));
  EXPECT_TRUE(file->SeekTo(1));
  EXPECT_EQ(file->Read(std::span(buffer, 1)), 1u);
  EXPECT_EQ(buffer[0], '1');

  EXPECT_TRUE(FileExists("D:/Dados/arquivo.bin"));
  EXPECT_EQ(FileSize("D:\\dados\\arquivo.bin"), 10u);
  // A folder is not a file.
  EXPECT_FALSE(FileExists("d:\\dados"));
  EXPECT_TRUE(FolderExists("d:\\DADOS"));
  EXPECT_FALSE(InputFile::Open("d:\\dados"));
  EXPECT_FALSE(FileSize("d:\\dados"));
  EXPECT_FALSE(InputFile::Open("d:\\nada.bin"));
  EXPECT_FALSE(FileExists("d:\\nada.bin"));
  unsetenv("ZELBAR_DRIVE_D");
}

TEST(Files, ReadWholeFileReadsAFileWithinItsLimit) {
  TempFolder d;
  // The explicit length keeps the embedded NUL, where a plain literal would end after "a". The CR
  // LF pair shows that no newline translation happens.
  const auto file = d.Write("dados.txt", std::string("a\0b\r\n", 5));
  // A successful read must clear a reason left by an earlier call.
  std::string reason = "stale";
  EXPECT_EQ(ReadWholeFile(file, 5, reason), std::string("a\0b\r\n", 5));
  EXPECT_EQ(reason, "");
  // An empty file fits a limit of 0, since only a size above the limit is refused.
  EXPECT_EQ(ReadWholeFile(d.Write("vazio.txt", ""), 0), "");
  EXPECT_FALSE(ReadWholeFile(file, 4, reason));
  EXPECT_EQ(reason, file.string() + ": larger than 4 bytes");
}

TEST(Files, ReadWholeFileRefusesWhatIsNotAFileOrCannotBeRead) {
  TempFolder d;
  HangGuard guard;
  for (const auto& odd : MakeOddFiles(d, "dados")) {
    std::string reason;
    // The limit of 1 GiB lets the 2 GB sparse file be refused by its size, before any of it is
    // read.
    EXPECT_FALSE(ReadWholeFile(odd.path, uint64_t{1} << 30, reason)) << odd.what;
    // The reason names the file.
    EXPECT_EQ(reason.rfind(odd.path.string() + ": ", 0), 0u) << odd.what << ": " << reason;
  }
  std::string reason;
  EXPECT_FALSE(ReadWholeFile(d / "dados.fifo", 100, reason));
  EXPECT_EQ(reason, (d / "dados.fifo").string() + ": a FIFO, not a file");
  EXPECT_FALSE(ReadWholeFile("/dev/zero", 100, reason));
  EXPECT_EQ(reason, "/dev/zero: a device, not a file");
  EXPECT_FALSE(ReadWholeFile(d / "dados.folder", 100, reason));
  EXPECT_EQ(reason, (d / "dados.folder").string() + ": a folder, not a file");
  EXPECT_FALSE(ReadWholeFile(d / "dados.sparse", 100, reason));
  EXPECT_EQ(reason, (d / "dados.sparse").string() + ": larger than 100 bytes");
  // This reports itself as a regular file of size 0, so it passes the kind and size checks. The
  // first read, at unmapped address 0, then fails.
  EXPECT_FALSE(ReadWholeFile("/proc/self/mem", 100, reason));
  EXPECT_EQ(reason, "/proc/self/mem: cannot be read: Input/output error");
}

TEST(Files, InputFileOpensOnlyRegularFiles) {
  TempFolder d;
  HangGuard guard;
  for (const auto& odd : MakeOddFiles(d, "dados")) {
    const auto windows_path = WindowsPathOf(odd.path);
    ASSERT_TRUE(windows_path) << odd.what;
    auto file = InputFile::Open(*windows_path);
    if (odd.what == "a 2 GB sparse file") {
      // Read in pieces, so a large file opens; its reader bounds its reads.
      ASSERT_TRUE(file);
      EXPECT_EQ(file->Size(), uint64_t{2} << 30);
    } else if (odd.what == "a file whose read fails") {
      // It looks like an empty file; its reads give nothing.
      ASSERT_TRUE(file);
      uint8_t buffer[16];
      // Read stops at an error just as at the end of the file, so the caller sees only a count of
      // 0.
      EXPECT_EQ(file->Read(buffer), 0u);
    } else {
      EXPECT_FALSE(file) << odd.what;
    }
  }
}

TEST(Files, WriteFileWholePutsTheNewContentsInPlaceWhole) {
  TempFolder d;
  const auto file = d.Write("clip.txt", "old");
  ::chmod(file.c_str(), 0640);
  EXPECT_EQ(WriteFileWhole(file, "new text"), "");
  EXPECT_EQ(zb::testing::ReadBytes(file), "new text");
  // The temporary file starts with mode 0600, so 0640 survives only because the old file's mode is
  // copied to it before the rename.
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  EXPECT_EQ(WriteFileWhole(d / "fresh.txt", ""), "");
  EXPECT_EQ(zb::testing::ReadBytes(d / "fresh.txt"), "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path()), {}), 2);
}

TEST(Files, WriteFileWholeRefusesWhatIsNotAFileAndKeepsTheOldOneOnAFailedWrite) {
  TempFolder d;
  HangGuard guard;
  const auto fifo = d / "clip.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(WriteFileWhole(fifo, "x"), fifo.string() + ": a FIFO, not a file");
  // This device fails writes, not opening, so the expected reason shows that its kind was refused
  // before any write.
  EXPECT_EQ(WriteFileWhole("/dev/full", "x"), "/dev/full: a device, not a file");
  std::filesystem::create_directories(d / "pasta");
  EXPECT_EQ(WriteFileWhole(d / "pasta", "x"), (d / "pasta").string() + ": a folder, not a file");
  EXPECT_EQ(WriteFileWhole(d / "missing/clip.txt", "x"),
            (d / "missing/clip.txt").string() + ": No such file or directory");

  const auto file = d.Write("clip.txt", "old");
  {
    // The 11 bytes cannot fit in 4, so writing the temporary file fails and it is removed before
    // any rename touches the old file.
    zb::testing::FileSizeLimit limit(4);
    EXPECT_EQ(WriteFileWhole(file, "longer text"),
              file.string() + ": cannot be written: File too large");
  }
  EXPECT_EQ(zb::testing::ReadBytes(file), "old");
  // Only what was there: no temporary file is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path()), {}), 3);
}

}  // namespace
}  // namespace zb::platform
