// Where the program finds its installation data and its settings.
#pragma once

#include <filesystem>

namespace zb::platform {

// The running program's own file.
std::filesystem::path ExecutablePath();

// Whether the program runs from the build tree, which has "data" beside the
// program's folder (build/bin/../data).
bool RunsFromBuildTree();

// The installation's data root: ZELBAR_DATA when set; else "data" beside the
// program's folder (a run from the build tree: build/bin/../data); else the
// installed share/zelbar.
std::filesystem::path DataRoot();

// The Windows folder, where a bare settings file name is looked up: the first
// of ZELBAR_WINDIR; $XDG_CONFIG_HOME/zelbar (or ~/.config/zelbar) when that
// folder exists; the data root's "windows" folder.
std::filesystem::path WindowsFolder();

// The entry of a folder whose name equals name without regard to ASCII case,
// preferring the exact name; folder / name when none matches.
std::filesystem::path FindEntryIgnoringCase(const std::filesystem::path& folder,
                                            const std::string& name);

}  // namespace zb::platform
