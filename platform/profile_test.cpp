/*
 * Checks the lookup rules on a fixed text and the choice of file on real files. The lookup cases
 * call LookupProfileString directly and need no file. The file tests point environment variables
 * at a temporary folder, which must happen before the read, and unset them at the end so that
 * later tests do not see them.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

// Several lines are traps: the second fonte and the second [video] must lose to the first ones,
// CORFUNDO stands only in a comment, and QUOTED2 has quotes that do not match.
constexpr const char* kIni =
    "; comment line\r\n"
    "[Video]\r\n"
    "  TabCores = 4,3,2,1 \r\n"
    "CORLETRA=\r\n"
    "FONTE=\"Lucida Console\"\r\n"
    "QUOTED1='x'\r\n"
    "QUOTED2=\"y'\r\n"
    "LONG=abcdefghij\r\n"
    "TABS=\tvalue\t\r\n"
    "fonte=second\r\n"
    ";CORFUNDO=3\r\n"
    "ACCENT=\xE7\xE3o\r\n"
    "[OTHER]\r\n"
    "KEY=other\r\n"
    "[video]\r\n"
    "LATER=not seen\r\n";

TEST(Profile, LookupCases) {
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    size_t size;
    const char* expected;
  };
  const Case cases[] = {
      {"VIDEO", "TABCORES", "d", 80, "4,3,2,1"},     // case, blanks around key and value
      {"video", "corletra", "15", 80, ""},           // empty value is not the default
      {"VIDEO", "FONTE", "", 80, "Lucida Console"},  // quotes removed; first match wins
      {"VIDEO", "QUOTED1", "", 80, "x"},
      {"VIDEO", "QUOTED2", "", 80, "\"y'"},  // unmatched quotes stay
      {"VIDEO", "LONG", "", 5, "abcd"},      // cut to size - 1
      {"VIDEO", "LONG", "", 0, ""},
      {"VIDEO", "TABS", "", 80, "value"},
      {"VIDEO", "CORFUNDO", "0  ", 80, "0"},  // comment; default loses trailing blanks
      {"VIDEO", "MISSING", "long default", 5, "long"},
      {"NOSECTION", "KEY", "dflt", 80, "dflt"},
      {"OTHER", "KEY", "", 80, "other"},
      {"VIDEO", "LATER", "first only", 80, "first only"},
      {"VIDEO", "ACCENT", "", 80, "\xE7\xE3o"},  // bytes pass unchanged
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookupProfileString(kIni, c.section, c.key, c.def, c.size), c.expected)
        << c.section << "/" << c.key;
  }
}

TEST(Profile, BareNameIsTheFileInTheWindowsFolderAnyCase) {
  const testing::TempFolder dir;
  // The name on disk is lower case and the one asked for is upper case, so a match needs the
  // case-free search.
  dir.Write("zelbar.ini", "[SERVFALA]\nVOZ=2\n");
  setenv("ZELBAR_WINDIR", dir.path().c_str(), 1);
  EXPECT_EQ(ReadProfileString("SERVFALA", "VOZ", "0", 80, "ZELBAR.INI"), "2");
  EXPECT_EQ(ReadProfileString("SERVFALA", "VOZ", "0", 80, "ABSENT.INI"), "0");
  unsetenv("ZELBAR_WINDIR");
}

TEST(Profile, OtherNamesAreWindowsStylePaths) {
  const testing::TempFolder dir;
  dir.Write("Conf/Zelbar.ini", "[TRADUTOR]\nDIRLETRAS=d:\\som\n");
  setenv("ZELBAR_DRIVE_D", dir.path().c_str(), 1);
  // The value comes back as written; only the file name is resolved as a path.
  EXPECT_EQ(ReadProfileString("TRADUTOR", "DIRLETRAS", "", 80, "D:\\CONF\\ZELBAR.INI"), "d:\\som");
  EXPECT_EQ(ReadProfileString("TRADUTOR", "DIRLETRAS", "x", 80, "d:/conf/zelbar.ini"), "d:\\som");
  EXPECT_EQ(ReadProfileString("TRADUTOR", "DIRLETRAS", "x", 80, "d:\\outra\\zelbar.ini"), "x");
  // Clears a setting inherited from the environment, so that the q: case does not depend on it.
  unsetenv("ZELBAR_DRIVE_Q");
  EXPECT_EQ(ReadProfileString("TRADUTOR", "DIRLETRAS", "x", 80, "q:\\zelbar.ini"), "x");
  unsetenv("ZELBAR_DRIVE_D");
}

}  // namespace
}  // namespace zb::platform
