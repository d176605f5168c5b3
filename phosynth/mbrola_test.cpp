// The library's C interface as the engine and other callers use it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "phosynth/phosynth.h"
#include "phosynth/testing/loaded_library.h"
#include "platform/system/paths.h"
#include "platform/system/testing/environment.h"
#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace {

// A Windows path, which the library has to map to a file below the data root set in SetUp.
constexpr const char* kDatabase = "c:\\qelmar\\zuvratts\\br4";
// The built library, below the build folder.
#if defined(_WIN32)
constexpr const char* kLibraryFile = "bin/mbrola.dll";
#else
constexpr const char* kLibraryFile = "lib/libmbrola.so";
#endif

using zb::testing::BuildDir;

// The library keeps one state per process, so a test here starts with the voice loaded and must
// leave no setting behind for the next.
class Mbrola : public testing::Test {
 protected:
  void SetUp() override {
    // The data root of a run from the build tree.
    zb::testing::SetEnv("ZELBAR_DATA", BuildDir() + "/data");
    // A fatal failure here skips the test body, so the tests can take a loaded voice for granted.
    ASSERT_EQ(init_MBR(kDatabase), 0);
  }
  void TearDown() override {
    // close_MBR keeps the parser and the settings, so they are put back one by one. It comes last
    // because it clears any error recorded on the way.
    setParser_MBR(nullptr, nullptr);
    setNoError_MBR(0);
    setFreq_MBR(16000);
    setVolumeRatio_MBR(1);
    close_MBR();
  }

  // Reads until nothing more is ready, `chunk` samples at a time.
  static std::vector<short> Drain(int chunk = 16000) {
    std::vector<short> out, buffer(chunk);
    while (true) {
      const int n = read_MBR(buffer.data(), chunk);
      EXPECT_LE(n, chunk);
      // An error is negative and ends the loop just like the 0 of an empty queue, so callers judge
      // by the number of samples.
      if (n <= 0) break;
      out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
    return out;
  }
};

TEST_F(Mbrola, ExportsAllEntryPoints) {
  // Looks in the built library file itself, by the plain names that C linkage gives.
  const zb::testing::LoadedLibrary lib(std::filesystem::path(BuildDir()) / kLibraryFile);
  ASSERT_TRUE(lib.Loaded()) << lib.Error();
  for (const char* name :
       {"init_MBR",       "init_rename_MBR",     "write_MBR",          "flush_MBR",
        "read_MBR",       "readtype_MBR",        "close_MBR",          "reset_MBR",
        "lastError_MBR",  "lastErrorStr_MBR",    "setNoError_MBR",     "getNoError_MBR",
        "setFreq_MBR",    "getFreq_MBR",         "setVolumeRatio_MBR", "getVolumeRatio_MBR",
        "getVersion_MBR", "getDatabaseInfo_MBR", "setParser_MBR",      "init_Phone",
        "reset_Phone",    "close_Phone",         "appendf0_Phone"}) {
    EXPECT_NE(lib.Symbol(name), nullptr) << name;
  }
  // Nothing of the implementation leaks out.
  EXPECT_EQ(lib.Symbol("_ZN2zb8phosynth12LoadDatabaseERKNSt10filesystem7__cxx114pathE"), nullptr);
}

TEST_F(Mbrola, InitFailsNegativeForMissingOrForeignFiles) {
  close_MBR();
  EXPECT_LT(init_MBR("c:\\qelmar\\zuvratts\\nosuchvoice"), 0);
  EXPECT_LT(init_MBR(""), 0);
  EXPECT_LT(init_MBR(nullptr), 0);
  const zb::testing::TempFolder dir;
  const auto foreign = dir.Write("not_a_voice", "this is not a voice database");
  // The name goes in as code page 1252, the form the C interface takes. The file exists, so the
  // failure is one of format and not of opening.
  EXPECT_EQ(init_MBR(zb::platform::Cp1252OfPath(foreign).c_str()), MBR_ERROR_DATABASE_FORMAT);
  EXPECT_NE(lastError_MBR(), 0);
  // Without a database every call answers an error instead of failing.
  EXPECT_EQ(write_MBR("a 100\r\n"), MBR_ERROR_NOT_INITIALISED);
  short buffer[10];
  EXPECT_LT(read_MBR(buffer, 10), 0);
  EXPECT_EQ(getDatabaseInfo_MBR(nullptr, 0, 0), -1);
}

TEST_F(Mbrola, FindsTheDatabaseByItsWindowsPathInAnyCase) {
  close_MBR();
  EXPECT_EQ(init_MBR("C:\\QELMAR\\ZuvraTTS\\BR4"), 0);
  close_MBR();
  EXPECT_EQ(init_MBR("c:/qelmar/zuvratts/br4"), 0);
  close_MBR();
  EXPECT_EQ(init_MBR("br4"), 0);  // a bare name: the default database folder
}

TEST_F(Mbrola, EngineStyleSpeakGivesTheSumOfDurations) {
  // Lines as the timing stage writes them, each drained right away.
  const char* lines[] = {";casa",         "_ 50", "k 100 50 230", "a 145 80 230", "z 145",
                         "@ 145 50 230",  "",     ";mar",         "m 100 50 200", "a 145 80 190",
                         "r2 145 50 150", "",     "y 50",         "_ 100",        ""};
  std::vector<short> out;
  std::vector<short> buffer(16000);
  const size_t count = sizeof lines / sizeof *lines;
  // A flush follows the last line alone. Until then sound can be held back, so a read between two
  // lines may give nothing.
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(write_MBR((std::string(lines[i]) + "\r\n").c_str()), 0) << lines[i];
    EXPECT_EQ(lastError_MBR(), 0);
    if (i + 1 == count) flush_MBR();
    // A negative answer would keep this loop going, so the assertion inside is what ends it on an
    // error.
    while (int n = read_MBR(buffer.data(), 16000)) {
      ASSERT_GT(n, 0);
      out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
  }
  // Comment lines and empty lines add no time. The phonemes make 1125 ms, which at 16 samples per
  // ms is 18000 samples; reading in pieces must not lose or add one through rounding.
  const int ms = 50 + 100 + 145 * 3 + 100 + 145 * 2 + 50 + 100;
  EXPECT_EQ(out.size(), static_cast<size_t>(16 * ms));
}

TEST_F(Mbrola, ReadNeverExceedsTheRequestAndChunksAddUp) {
  const char* text = "_ 50\r\na 300 0 120 100 150\r\nS 100\r\ni 300 50 130\r\n_ 50\r\n#\r\n";
  // The phonemes last 50 + 300 + 100 + 300 + 50 = 800 ms, so 12800 samples whatever the chunk. The
  // closing "#" flushes, which lets the next round start from an empty queue.
  for (int chunk : {1, 3, 100, 16000}) {
    ASSERT_EQ(write_MBR(text), 0);
    EXPECT_EQ(Drain(chunk).size(), 16u * 800) << chunk;
  }
  EXPECT_EQ(read_MBR(nullptr, 0), 0);
}

TEST_F(Mbrola, NothingReadableUntilFlush) {
  ASSERT_EQ(write_MBR("_ 100\r\n"), 0);
  ASSERT_EQ(write_MBR("a 100\r\n"), 0);
  short buffer[16];
  // Nothing is ready although 200 ms have been written, so an answer of 0 does not mean that the
  // synthesizer is empty. After the flush the full 3200 samples come out.
  EXPECT_EQ(read_MBR(buffer, 16), 0);
  EXPECT_EQ(flush_MBR(), 0);
  EXPECT_EQ(Drain().size(), 3200u);
}

struct ErrorCase {
  const char* line;
  int error;
  size_t samples;  // rendered for the line
};

class MbrolaErrors : public Mbrola, public testing::WithParamInterface<ErrorCase> {};

TEST_P(MbrolaErrors, SetLastErrorAndRenderSilence) {
  const ErrorCase& c = GetParam();
  EXPECT_EQ(write_MBR((std::string(c.line) + "\r\n").c_str()), c.error);
  EXPECT_EQ(lastError_MBR(), c.error);
  char message[200] = "";
  EXPECT_GT(lastErrorStr_MBR(message, sizeof message), 0);
  EXPECT_GT(std::strlen(message), 0u);
  flush_MBR();
  const auto out = Drain();
  EXPECT_EQ(out.size(), c.samples);
  for (short s : out) ASSERT_EQ(s, 0);
  EXPECT_EQ(reset_MBR(), 0);
  EXPECT_EQ(lastError_MBR(), 0);
}

// A duration that could be read is kept as silence, at 16 samples per ms. "a 50 200 100" has a
// position above 100 and still gives 50 ms, 800 samples, while "a abc" has no duration and gives
// none.
INSTANTIATE_TEST_SUITE_P(Lines, MbrolaErrors,
                         testing::Values(ErrorCase{"xyz 100", MBR_ERROR_UNKNOWN_PHONEME, 1600},
                                         ErrorCase{"a", MBR_ERROR_MALFORMED_LINE, 0},
                                         ErrorCase{"a abc", MBR_ERROR_MALFORMED_LINE, 0},
                                         ErrorCase{"a 100 50", MBR_ERROR_MALFORMED_LINE, 1600},
                                         ErrorCase{"a 100 50 -1", MBR_ERROR_MALFORMED_LINE, 1600},
                                         ErrorCase{"a 50 200 100", MBR_ERROR_MALFORMED_LINE, 800}));

TEST_F(Mbrola, HostileInputIsReportedNotFatal) {
  std::string longSymbol(5000, 'a');
  std::string manyTargets = "a 100";
  // Makes 101 targets, positions 0 to 100 at 80 to 180 Hz: many, but valid.
  for (int i = 0; i <= 100; ++i)
    manyTargets += ' ' + std::to_string(i) + ' ' + std::to_string(80 + i);
  const std::string binary("\x01\xff\x80 12 \x7f\t\x00", 9);
  const struct {
    std::string text;
    bool error;
    size_t samples;
  } cases[] = {
      {longSymbol + " 100\r\n", true, 1600},
      {manyTargets + "\r\n", false, 1600},
      {binary, true, 192},  // a 12 ms phoneme with a malformed target
      {"a 0.0001 50 120\r\n", false, 0},
      {"a 100 50 1e30\r\n", false, 1600},   // pitch held at its ceiling
      {"a 100 50 0.001\r\n", false, 1600},  // and at its floor
      {"a 1e400\r\n", true, 0},
      {"\r\n\r\n#\r\n#\r\n;\r\n", false, 0},
      {"a 100 a 100\r\n", true, 1600},
      {"a\t100\r\nb 100\rd 100\n", false, 4800},
  };
  for (const auto& c : cases) {
    const int answer = write_MBR(c.text.c_str());
    EXPECT_EQ(answer != 0, c.error) << c.text;
    EXPECT_EQ(lastError_MBR() != 0, c.error) << c.text;
    flush_MBR();
    // One sample of tolerance allows for rounding. A chunk of 777 divides none of the non-zero
    // totals, so the last read is a short one.
    EXPECT_NEAR(static_cast<double>(Drain(777).size()), c.samples, 1) << c.text;
    reset_MBR();
  }
}

TEST_F(Mbrola, ErrorsAreStickyUntilReset) {
  EXPECT_EQ(write_MBR("xyz 100\r\n"), MBR_ERROR_UNKNOWN_PHONEME);
  // The good line answers 0 for itself but leaves the recorded error alone, so the two ways of
  // asking differ here.
  EXPECT_EQ(write_MBR("a 100\r\n"), 0);
  EXPECT_EQ(lastError_MBR(), MBR_ERROR_UNKNOWN_PHONEME);
  reset_MBR();
  EXPECT_EQ(lastError_MBR(), 0);
  // After the reset the rest is spoken.
  EXPECT_EQ(write_MBR("_ 50\r\na 100 50 120\r\n_ 50\r\n#\r\n"), 0);
  // These are the 200 ms written after the reset; the two lines before it were dropped.
  EXPECT_EQ(Drain().size(), 3200u);
}

TEST_F(Mbrola, MissingDiphoneIsAnErrorUnlessNoErrorIsSet) {
  EXPECT_EQ(getNoError_MBR(), 0);
  // The voice has no unit from l to s, which is what makes this pair an error.
  EXPECT_EQ(write_MBR("l 100 0 120\r\ns 100\r\n"), MBR_ERROR_MISSING_DIPHONE);
  reset_MBR();
  setNoError_MBR(1);
  EXPECT_EQ(getNoError_MBR(), 1);
  EXPECT_EQ(write_MBR("l 100 0 120\r\ns 100\r\n#\r\n"), 0);
  EXPECT_EQ(lastError_MBR(), 0);
  // Both phonemes keep their full length across the gap: 200 ms.
  EXPECT_EQ(Drain().size(), 3200u);
}

TEST_F(Mbrola, ResetDropsPendingSound) {
  ASSERT_EQ(write_MBR("a 500 0 120\r\na 500 100 130\r\n"), 0);
  EXPECT_EQ(reset_MBR(), 0);
  flush_MBR();
  EXPECT_TRUE(Drain().empty());
}

TEST_F(Mbrola, SampleTypesAndFrequency) {
  const char* text = "_ 20\r\na 200 50 120\r\n_ 20\r\n#\r\n";
  for (int type : {MBR_LIN8, MBR_ULAW, MBR_ALAW}) {
    write_MBR(text);
    std::vector<unsigned char> buffer(20000);
    int total = 0;
    while (int n = readtype_MBR(buffer.data(), 1000, type)) total += n;
    // The text lasts 240 ms, 3840 samples. These types take one byte a sample, and the answer
    // counts samples.
    EXPECT_EQ(total, 16 * 240) << type;
  }
  EXPECT_LT(readtype_MBR(nullptr, 10, 9), 0);

  setFreq_MBR(8000);
  EXPECT_EQ(getFreq_MBR(), 8000);
  write_MBR(text);
  EXPECT_NEAR(static_cast<double>(Drain().size()), 8 * 240, 2);
  setFreq_MBR(100);  // refused
  EXPECT_EQ(getFreq_MBR(), 8000);
  EXPECT_EQ(lastError_MBR(), MBR_ERROR_ARGUMENT);
}

TEST_F(Mbrola, VolumeRatioScalesTheOutput) {
  const char* text = "_ 20\r\na 200 50 120\r\n_ 20\r\n#\r\n";
  write_MBR(text);
  const auto loud = Drain();
  setVolumeRatio_MBR(0.5f);
  EXPECT_FLOAT_EQ(getVolumeRatio_MBR(), 0.5f);
  write_MBR(text);
  const auto soft = Drain();
  ASSERT_EQ(loud.size(), soft.size());
  int peakLoud = 0, peakSoft = 0;
  for (size_t i = 0; i < loud.size(); ++i) {
    peakLoud = std::max(peakLoud, std::abs(int(loud[i])));
    peakSoft = std::max(peakSoft, std::abs(int(soft[i])));
  }
  // Without a clear peak the next check would pass on silence, where 0 is half of 0.
  EXPECT_GT(peakLoud, 1000);
  EXPECT_NEAR(peakSoft, peakLoud / 2.0, 1.0);
}

TEST_F(Mbrola, VersionAndDatabaseInfo) {
  char text[2000];
  EXPECT_GT(getVersion_MBR(text, sizeof text), 0);
  EXPECT_GT(getDatabaseInfo_MBR(text, sizeof text, 0), 0);
  EXPECT_NE(std::string(text).find("pt-br"), std::string::npos);
  ASSERT_GT(getDatabaseInfo_MBR(text, sizeof text, 1), 0);
  // A space on each side lets the search match whole names, the first and last included; " a " is
  // then not found inside "anw".
  const std::string phonemes = ' ' + std::string(text) + ' ';
  for (const char* p : {" _ ", " r2 ", " s2 ", " y ", " a ", " anw "}) {
    EXPECT_NE(phonemes.find(p), std::string::npos) << p;
  }
  EXPECT_EQ(getDatabaseInfo_MBR(text, sizeof text, 99), -1);
  // A short buffer gets a cut, terminated text and the full length.
  char small[4];
  const int length = getDatabaseInfo_MBR(small, sizeof small, 1);
  EXPECT_GT(length, 3);
  EXPECT_EQ(std::strlen(small), 3u);
}

TEST_F(Mbrola, RenameAndClone) {
  close_MBR();
  // The rename runs before the clone, which is why the second list can name A. Afterwards a is
  // unknown, and A and aa share one phoneme.
  ASSERT_EQ(init_rename_MBR(kDatabase, "a A", "A aa"), 0);
  EXPECT_EQ(write_MBR("a 100\r\n"), MBR_ERROR_UNKNOWN_PHONEME);
  reset_MBR();
  EXPECT_EQ(write_MBR("A 100 50 120\r\naa 100\r\n#\r\n"), 0);
  EXPECT_EQ(Drain().size(), 3200u);
  close_MBR();
  // The first list names a phoneme the voice lacks, the second has an odd number of words.
  EXPECT_EQ(init_rename_MBR(kDatabase, "nothing x", nullptr), MBR_ERROR_RENAME);
  EXPECT_EQ(init_rename_MBR(kDatabase, "a", nullptr), MBR_ERROR_RENAME);
}

// Shows the answers a parser can give: 1 with a phone, 2 to flush, 0 for nothing, negative to
// reject. With 1 the phone passes to the library, so it is not closed here.
int ZB_MBR_CALL DoubleParser(void*, const char* line, MbrPhone** phone) {
  // Each line names a phoneme spoken for 100 ms at 120 Hz; "!" flushes.
  if (std::strcmp(line, "!") == 0) return 2;
  if (!*line) return 0;
  if (std::strcmp(line, "bad") == 0) return -1;
  *phone = init_Phone(line, 100);
  appendf0_Phone(*phone, 50, 120);
  return 1;
}

TEST_F(Mbrola, LineParserAndPhones) {
  ASSERT_EQ(setParser_MBR(DoubleParser, nullptr), 0);
  // The empty line gets answer 0 and is skipped; "bad" alone makes the error.
  EXPECT_EQ(write_MBR("_\r\na\r\n\r\nbad\r\n"), MBR_ERROR_MALFORMED_LINE);
  reset_MBR();
  EXPECT_EQ(write_MBR("_\r\na\r\n_\r\n!\r\n"), 0);
  EXPECT_EQ(Drain().size(), 4800u);
  setParser_MBR(nullptr, nullptr);

  EXPECT_EQ(init_Phone(nullptr, 10), nullptr);
  EXPECT_EQ(init_Phone("a", -1), nullptr);
  MbrPhone* phone = init_Phone("a", 10);
  ASSERT_NE(phone, nullptr);
  EXPECT_EQ(appendf0_Phone(phone, 50, 100), 0);
  EXPECT_EQ(appendf0_Phone(phone, 150, 100), MBR_ERROR_ARGUMENT);
  EXPECT_EQ(appendf0_Phone(phone, 50, 0), MBR_ERROR_ARGUMENT);
  reset_Phone(phone, "i", 20);
  close_Phone(phone);
  close_Phone(nullptr);
}

}  // namespace
