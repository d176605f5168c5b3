// The lookup of the shared settings file ZELBAR.INI: which file, and the "@"
// shorthand for the speech environment's program folder.
#pragma once

#include <string>
#include <string_view>

namespace zb {

// One value of ZELBAR.INI, "@" expanded; empty when the key is missing or
// empty. An empty section is "ZELBAR". The file is ZELBAR.INI in the
// Windows folder when either of its layers has one (a key the user's file
// lacks is read from the shipped one), else StartDirectory's. A leading "@" and
// every "@\" of the value become the program folder (ZELBAR/PGMZELBAR, or
// StartDirectory when that is empty or starts with "@").
std::string ReadSetting(std::string_view section, std::string_view key);

// The folder that was current when the speech service initialised, without
// a trailing backslash ("C:" for a drive root); empty before that.
const std::string& StartDirectory();
void SetStartDirectory(std::string_view folder);
// Records the platform's current folder as StartDirectory.
void RecordStartDirectory();

}  // namespace zb
