// Windows-style paths as the settings and the speech code write them
// ("c:\qelmar\som\letras\", "\ZELBAR.INI", "portug.nrl"), resolved to files
// on this system. "\" and "/" both separate; ".." never climbs above a
// drive's root; a name that does not exist exactly is matched without regard
// to case. Each drive keeps its own current folder and one drive is the
// current drive, as the programs written against drive letters expect.
// Paths are Windows-1252 text.
//
// On Linux a drive letter maps to a folder: ZELBAR_DRIVE_C .. ZELBAR_DRIVE_Z
// name them; C: defaults to the data root and Z: to "/"; other letters are
// not mapped unless a variable names them. Names on disk are UTF-8.
//
// On Windows the drive letters are the system's own. A path on C: that does
// not exist there is looked up below the data root as well (C:\qelmar\x finds
// <data root>\qelmar\x), so an unpacked zip runs from any folder; where more
// of the path exists on the real C:, that wins.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zb::platform {

// The folder a drive letter (either case) maps to; nothing when unmapped.
std::optional<std::filesystem::path> DriveFolder(char drive);

// The file or folder a path names, following existing entries without
// regard to case; the part that does not exist is appended as written.
// Nothing when the path is on an unmapped drive or is empty.
std::optional<std::filesystem::path> ResolvePath(std::string_view path);

// The current drive, an upper-case letter. At first use it is the drive
// whose folder holds the process's working folder (the longest match), with
// that folder as its current folder; every other drive starts at its root.
char CurrentDrive();

// Makes a mapped drive current; false when the letter is not mapped.
bool SetCurrentDrive(char drive);

// The current folder of the current drive, e.g. "C:\qelmar\som" ("C:\" at
// the root).
std::string CurrentFolder();

// The current folder of a drive, in the same form; nothing when unmapped.
std::optional<std::string> CurrentFolderOfDrive(char drive);

// Changes the current folder as a change-directory command does: a path with
// a drive also makes that drive current ("D:" alone only switches drive); a
// relative path starts at the drive's current folder. False, with nothing
// changed, when the folder does not exist.
bool SetCurrentFolder(std::string_view path);

// The Windows-style form of a path on this system ("C:\som\x.wav"), by the
// drive whose folder holds it (the longest match); nothing when no drive
// does.
std::optional<std::string> WindowsPathOf(const std::filesystem::path& path);

// A Windows-1252 path text as the system's path and back. On Linux names on
// disk are UTF-8; on Windows the wide path holds the same characters (a
// character cp1252 lacks comes back as "?"). Never build a path straight from
// cp1252 text: that goes through the locale or the ANSI code page.
std::filesystem::path PathFromCp1252(std::string_view text);
std::string Cp1252OfPath(const std::filesystem::path& path);

// The same for UTF-8 text (names from the command line or a folder listing
// kept as text), on every system.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8OfPath(const std::filesystem::path& path);

// Case-insensitive comparison of Windows-1252 names, accented letters
// included, as the desktop file system compares them.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The upper-case form under that comparison.
std::string FoldNameCase(std::string_view name);

}  // namespace zb::platform
