/*
 * Checks reads at offsets, moves, refusals, mappings and zeroed pages against real files, mostly
 * in a temporary folder. A case opens a path, asserts that the open worked, and then compares
 * bytes through Text, so a failed open ends the case before the result is used. The why string is
 * filled by the call that refuses and is printed or compared afterwards. Moved-from mappings and
 * pages are looked at too, since they must be left empty.
 */
#include "platform/system/read_only_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "tests/odd_files.h"
#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

using zb::testing::HangGuard;
using zb::testing::TempFolder;

// Built from a pointer and a length, so zero bytes do not cut the text short and an empty span
// gives an empty string.
std::string Text(std::span<const std::byte> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(ReadOnlyFile, ReadsAtOffsetsShortOnlyAtTheEnd) {
  TempFolder d;
  const auto path = d.Write("voz.bin", "0123456789");
  std::string why;
  auto file = ReadOnlyFile::Open(path, why);
  ASSERT_TRUE(file) << why;
  EXPECT_EQ(file->Size(), 10u);
  EXPECT_EQ(file->CurrentSize(), 10u);
  EXPECT_FALSE(file->name().empty());

  struct Case {
    uint64_t offset;
    size_t wanted;
    std::string expected;
  };
  // At offset 8 only two of the ten bytes remain, so asking for 4 gives "89". An offset at or past
  // the end is a success with 0 bytes, which the loop tells apart from a failed read.
  const Case cases[] = {
      {0, 4, "0123"}, {6, 4, "6789"}, {8, 4, "89"},  // short at the end
      {10, 4, ""},    {20, 4, ""},    {3, 0, ""},
  };
  for (const Case& c : cases) {
    std::array<std::byte, 8> buffer{};
    const auto n = file->ReadAt(c.offset, std::span(buffer).first(c.wanted));
    ASSERT_TRUE(n) << c.offset;
    EXPECT_EQ(Text(std::span(buffer).first(*n)), c.expected) << c.offset;
  }
  // Reads do not move a shared position.
  std::array<std::byte, 2> two{};
  ASSERT_EQ(file->ReadAt(1, two), 2u);
  EXPECT_EQ(Text(two), "12");

  // The size at open stays; the current one follows the file.
  d.Write("voz.bin", "01234567890123");
  EXPECT_EQ(file->Size(), 10u);
  EXPECT_EQ(file->CurrentSize(), 14u);
}

TEST(ReadOnlyFile, MovesCloseOnce) {
  TempFolder d;
  const auto path = d.Write("voz.bin", "abc");
  std::string why;
  auto first = ReadOnlyFile::Open(path, why);
  ASSERT_TRUE(first);
  ReadOnlyFile moved = std::move(*first);
  std::array<std::byte, 3> buffer{};
  ASSERT_EQ(moved.ReadAt(0, buffer), 3u);
  EXPECT_EQ(Text(buffer), "abc");
  auto second = ReadOnlyFile::Open(d.Write("outro.bin", "xy"), why);
  ASSERT_TRUE(second);
  // Assigning over an open file replaces both its size and its handle: the 2 and the "xy" below
  // come from the second file.
  moved = std::move(*second);
  EXPECT_EQ(moved.Size(), 2u);
  // The buffer has room for 3 but the file has 2 bytes. The third byte is left over from the
  // earlier read, so the comparison stops at two.
  ASSERT_EQ(moved.ReadAt(0, buffer), 2u);
  EXPECT_EQ(Text(std::span(buffer).first(2)), "xy");
}

// Each kind of file that is not a regular one is refused at once, saying
// what it is.
TEST(ReadOnlyFile, OpensOnlyRegularFiles) {
  TempFolder d;
  // Opening a FIFO for reading can block until a writer comes, so the guard stands before the
  // first open.
  HangGuard guard;
  for (const auto& odd : zb::testing::MakeOddFiles(d, "voz")) {
    std::string why;
    auto file = ReadOnlyFile::Open(odd.path, why);
    // These two count as regular files, so opening them succeeds; a large size or a failing read
    // matters only to later calls.
    if (odd.what == "a 2 GB sparse file" || odd.what == "a file whose read fails") {
      ASSERT_TRUE(file) << odd.what << ": " << why;
      continue;
    }
    EXPECT_FALSE(file) << odd.what;
    // For these kinds the reason is an exact text, equal to the name of the kind. The others need
    // only give some reason.
    if (odd.what == "a FIFO" || odd.what == "a device" || odd.what == "a folder") {
      EXPECT_EQ(why, odd.what);
    } else {
      EXPECT_FALSE(why.empty()) << odd.what;
    }
  }
}

#if !defined(_WIN32)
// A file that opens but whose reads fail gives nothing, not a short read.
TEST(ReadOnlyFile, AReadErrorGivesNothing) {
  std::string why;
  // On Linux this file opens normally, but offset 0 stands for address 0 of the process, which is
  // normally unmapped, so the read fails.
  auto file = ReadOnlyFile::Open("/proc/self/mem", why);
  ASSERT_TRUE(file) << why;
  std::array<std::byte, 16> buffer{};
  EXPECT_FALSE(file->ReadAt(0, buffer));
}
#endif

TEST(FileMapping, MapsTheFirstBytesAndOutlivesTheFile) {
  TempFolder d;
  const auto path = d.Write("voz.bin", "mapped bytes");
  std::string why;
  // Declared outside the block so that it is still there when the file object is gone.
  std::optional<FileMapping> mapping;
  {
    auto file = ReadOnlyFile::Open(path, why);
    ASSERT_TRUE(file) << why;
    // Maps 6 of the 12 bytes. A size of 13, one more than the file holds, must be refused.
    mapping = FileMapping::Map(*file, 6, why);
    ASSERT_TRUE(mapping) << why;
    EXPECT_FALSE(FileMapping::Map(*file, 13, why));  // past the end
    // An empty mapping is a success with no bytes, not a missing result.
    auto empty = FileMapping::Map(*file, 0, why);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Bytes().empty());
  }
  EXPECT_EQ(Text(mapping->Bytes()), "mapped");
  FileMapping moved = std::move(*mapping);
  EXPECT_EQ(Text(moved.Bytes()), "mapped");
  EXPECT_TRUE(mapping->Bytes().empty());
}

TEST(ZeroedPages, AreZeroAndWritable) {
  // Far more than is touched: untouched pages cost nothing.
  constexpr size_t kSize = size_t{256} << 20;
  auto pages = ZeroedPages::Reserve(kSize);
  ASSERT_TRUE(pages);
  auto bytes = pages->Bytes();
  ASSERT_EQ(bytes.size(), kSize);
  // The first byte, the last byte of the first 4 KiB, the middle and the very last byte, so both
  // ends of the range are proved writable.
  for (size_t at : {size_t{0}, size_t{4095}, kSize / 2, kSize - 1}) {
    EXPECT_EQ(bytes[at], std::byte{0}) << at;
    bytes[at] = std::byte{0x5a};
    EXPECT_EQ(bytes[at], std::byte{0x5a}) << at;
  }
  ZeroedPages moved = std::move(*pages);
  // The mark written before the move is still there, so the move hands over the same memory
  // instead of reserving fresh pages.
  EXPECT_EQ(moved.Bytes()[kSize - 1], std::byte{0x5a});
  EXPECT_TRUE(pages->Bytes().empty());
  auto none = ZeroedPages::Reserve(0);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->Bytes().empty());
}

}  // namespace
}  // namespace zb::platform
