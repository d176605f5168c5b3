// Private-profile (INI) reading with the semantics programs of the settings
// file rely on: section and key names compared without regard to case, the
// first match wins, blanks and tabs around keys and values removed, a value
// in matching double or single quotes loses them, ";" starts a comment line.
// Bytes are Windows-1252 and pass unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zb::platform {

// The texts of the files a settings file name stands for, the first one's
// keys winning: a key the first lacks is looked up in the next, and so on.
// One text for a file given by its path; for a bare name, one for each
// layer of the Windows folder that has the file (folders.h).
struct ProfileLayers {
  std::vector<std::shared_ptr<const std::string>> texts;
};

// The value of key in section of file, cut to size - 1 bytes. A missing file,
// section or key gives the default with its trailing blanks removed (also cut
// to size - 1); a key present with no text gives the empty text. A file name
// without a folder or drive names the file in the Windows folder, layered; any
// other name is resolved as a Windows-style path (paths.h). size 0 gives "".
std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view default_value, size_t size,
                              std::string_view file_name);

// The texts of a settings file named as ReadProfileString names it; none for
// a file that cannot be read. For many lookups in one file read once.
// A file is read from disk once and kept while its size, modification time
// and identity stay the same (a file changed within the last two seconds is
// read again, since a change in the same clock tick keeps the time).
ProfileLayers ReadProfileText(std::string_view file_name);

// The same lookup over the texts of a file already read.
std::string LookupProfileString(const ProfileLayers& layers, std::string_view section,
                                std::string_view key, std::string_view default_value, size_t size);

// How many times a settings file was read from disk so far, for tests.
uint64_t ProfileFileReads();

// The same lookup over the text of one file.
std::string LookupProfileString(std::string_view contents, std::string_view section,
                                std::string_view key, std::string_view default_value, size_t size);

}  // namespace zb::platform
