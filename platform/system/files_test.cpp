#include "platform/system/files.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

using zb::testing::TempFolder;

TEST(Files, OpenReadSkipAndSize) {
  TempFolder d;
  d.Write("Dados/Arquivo.bin", "0123456789");
  setenv("ZELBAR_DRIVE_D", d.path().c_str(), 1);
  auto file = InputFile::Open("d:\\dados\\ARQUIVO.BIN");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Size(), 10u);
  uint8_t buffer[4];
  EXPECT_EQ(file->Read(buffer), 4u);
  EXPECT_EQ(buffer[0], '0');
  EXPECT_TRUE(file->Skip(4));
  EXPECT_EQ(file->Read(buffer), 2u);  // short at the end
  EXPECT_EQ(buffer[1], '9');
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

}  // namespace
}  // namespace zb::platform
