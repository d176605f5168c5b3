// Where the program finds its installation data and its settings.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zb::platform {

// The running program's own file.
std::filesystem::path ExecutablePath();

// Whether the program runs from the build tree, which has "data" beside the
// program's folder (build/bin/../data).
bool RunsFromBuildTree();

// The prefix of an installation that holds a program in program_folder:
// PREFIX for PREFIX/bin, and for a speech-dispatcher output module in
// PREFIX/lib/speech-dispatcher-modules or
// PREFIX/lib/<architecture>/speech-dispatcher-modules; otherwise the
// folder's parent, as for bin.
std::filesystem::path InstallationPrefixOf(const std::filesystem::path& program_folder);

// The installation's data root: ZELBAR_DATA when set; else "data" beside the
// program's folder (a run from the build tree: build/bin/../data); else the
// installed share/zelbar.
std::filesystem::path DataRoot();

// The folders that make up the Windows folder, where a bare settings file
// name is looked up, the first one's contents winning: ZELBAR_WINDIR alone;
// else $XDG_CONFIG_HOME/zelbar (or ~/.config/zelbar) when that folder exists,
// holding only what the user changed, over the data root's "windows" folder,
// which ships the defaults; else that folder alone.
std::vector<std::filesystem::path> WindowsFolderLayers();

// The files a bare name stands for in the layers of the Windows folder, the
// winning one first; only files that exist, each name matched without
// regard to ASCII case. Empty when no layer has it.
std::vector<std::filesystem::path> WindowsFolderFiles(const std::string& name);

// The entry of a folder whose name equals name without regard to ASCII case,
// preferring the exact name; folder / name when none matches.
std::filesystem::path FindEntryIgnoringCase(const std::filesystem::path& folder,
                                            const std::string& name);

}  // namespace zb::platform
