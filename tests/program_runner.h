// Runs a built program of this project with extra environment variables and
// answers its exit code and standard output, for whole-program tests.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zb::testing {

struct ProgramResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// name is a program in build/bin; env entries are added to the environment,
// where ZELBAR_VIDEO is headless unless env names it (so that no test opens
// a window on a desktop), and no user settings folder is found unless env
// names HOME or XDG_CONFIG_HOME (on Windows: APPDATA, or XDG_CONFIG_HOME,
// which then stands for APPDATA). stdin_text is fed on standard input, from
// a file; working_folder, when given, is the folder the program starts in.
// Arguments and values are UTF-8, as a Linux command line is; on Windows they
// reach the program as the same characters, and an empty value leaves the
// variable out. A program still running after 300 s is ended, and answers
// exit code -1.
ProgramResult RunProgram(const std::string& name, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env = {},
                         const std::string& stdin_text = "",
                         const std::string& working_folder = "");

// The same for a program given by its path, such as an installed one.
ProgramResult RunExecutable(const std::string& path, const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env = {},
                            const std::string& stdin_text = "",
                            const std::string& working_folder = "");

// The same as RunProgram with stdin_text written into a pipe, which is then
// closed, instead of a file.
ProgramResult RunProgramWithPipedInput(const std::string& name,
                                       const std::vector<std::string>& args,
                                       const std::map<std::string, std::string>& env,
                                       const std::string& stdin_text);

// The build folder the tests run from (ZELBAR_BUILD_DIR).
std::string BuildDir();

// The variable the settings layers find the user's folder by:
// XDG_CONFIG_HOME, on Windows APPDATA.
std::string SettingsFolderVariable();

// The path of a program in build/bin: name with the system's suffix for
// programs (".exe" on Windows).
std::string ProgramPath(const std::string& name);

}  // namespace zb::testing
