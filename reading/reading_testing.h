// Test support for the reading layer: the shipped lists, read from the
// source tree, and the layer applied to UTF-8 text.
#pragma once

#include <string>

#include "base/text.h"
#include "reading/lists.h"
#include "reading/reading.h"

namespace zb::reading::testing {

inline ReadingListFiles SourceListFiles() {
  // The program's paths are Windows-1252 text, the source folder's name
  // UTF-8 (it may hold accents). On Linux drive Z: is the root of this
  // system; on Windows the folder's name already starts with its drive.
#if defined(_WIN32)
  const std::string source = Utf8ToCp1252(ZELBAR_TEST_SOURCE_DIR);
#else
  const std::string source = "z:" + Utf8ToCp1252(ZELBAR_TEST_SOURCE_DIR);
#endif
  return {source + "/voices/reading/femininos.txt", source + "/voices/reading/masculinos.txt",
          source + "/voices/reading/siglas_palavras.txt",
          source + "/voices/reading/siglas_soletradas.txt", source + "/voices/engine/portug.abr"};
}

inline const ReadingLists& SourceLists() {
  static const ReadingLists lists = LoadReadingLists(SourceListFiles());
  return lists;
}

// The layer over UTF-8 text, answered in UTF-8.
inline std::string Read(const std::string& utf8, const ReadingLists& lists = SourceLists()) {
  return Cp1252ToUtf8(ReadAsSpoken(Utf8ToCp1252(utf8), lists));
}

struct Case {
  const char* text;
  const char* read;
};

}  // namespace zb::reading::testing
