// What each system's runner does for program_runner.cpp: starts the program
// with its arguments, environment, standard input (from a file, or a pipe
// when piped_input) and working folder, and waits for its end and outputs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/program_runner.h"

namespace zb::testing {

ProgramResult RunAndWait(const std::string& path, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env,
                         const std::string& stdin_text, const std::string& working_folder,
                         bool piped_input);

}  // namespace zb::testing
